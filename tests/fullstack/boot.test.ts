import { readFileSync } from "node:fs";
import { afterEach, beforeEach, expect, it } from "vitest";
import { FAST_MOUSE, Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

/** A JSON file of the data directory, or null while it is not there. */
function dataFile(name: string): Record<string, unknown> | null {
  try {
    return JSON.parse(readFileSync(session.path("config", "com.dervel.quillspark", name), "utf8"));
  } catch {
    return null;
  }
}

it("boots the real window on the emulated mouse, imports it, and keeps what the mouse holds", async () => {
  const app = session.launch(["--hidden"], FAST_MOUSE);
  await app.ready();
  await app.inLine();

  const config = await until(() => {
    const cfg = dataFile("config.json") as { importedFromDevice?: boolean; macros?: { name: string }[] } | null;
    return cfg?.importedFromDevice ? cfg : null;
  }, 10_000, "the imported configuration to be saved");
  expect(config.macros!.map((m) => m.name)).toEqual(["FireLeftClick", "FireRightClick", "Coup a Coup"]);

  const state = dataFile("state.json") as { written: Record<string, string>; mouseBackup: { tables: string[] } };
  expect(Object.keys(state.written).filter((key) => key.startsWith("t:")).sort()).toEqual(["t:0", "t:1", "t:2", "t:3", "t:4"]);
  expect(state.mouseBackup.tables).toHaveLength(5);
  expect(state.mouseBackup.tables[0]).toBe(state.written["t:0"]);
  expect(await app.text("#statusbar .sb-device")).toBe("KONE XP Air connected");
});
