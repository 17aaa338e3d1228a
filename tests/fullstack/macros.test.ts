import { readFileSync, writeFileSync } from "node:fs";
import { afterEach, beforeEach, expect, it } from "vitest";
import { entryIndex, toHex } from "../../ui/formats";
import { compileBinding, normalizeConfig, type Config } from "../../ui/model";
import { macroKey } from "../../ui/sync/records";
import { FAST_MOUSE, Session, until, type AppProcess } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

const dataPath = (name: string) => session.path("config", "com.dervel.quillspark", name);

/** A JSON file of the data directory, or null while it is not there. */
function dataFile<T>(name: string): T | null {
  try {
    return JSON.parse(readFileSync(dataPath(name), "utf8")) as T;
  } catch {
    return null;
  }
}
const savedConfig = () => dataFile<Config>("config.json");

/** Clicks the first element matching `selector` whose text is `text` (any text when absent), once it is drawn. */
const click = (app: AppProcess, selector: string, text?: string) =>
  until(
    () =>
      app.eval<boolean>(`const el = [...document.querySelectorAll(${JSON.stringify(selector)})]
    .find((e) => ${JSON.stringify(text ?? null)} === null || e.textContent.trim() === ${JSON.stringify(text ?? null)});
    if (!el) throw new Error("nothing to click: " + ${JSON.stringify(selector)});
    el.click();
    return true;`),
    10_000,
    `${selector} to click`,
  );

it("a macro made from a template and bound to a button is written into its macro slot and reads back equal", async () => {
  const launch = () => session.launch(["--hidden"], { ...FAST_MOUSE, QUILLSPARK_SIM_STATE: session.path("mouse.json") });
  const first = launch();
  await first.ready();
  await first.inLine();

  await click(first, "[data-control='tab:macros']");
  await click(first, "[data-control='mac-templates']");
  await click(first, ".menu .menu-item", "Auto-click (while held)");
  const shownName = () => first.eval<string>("return document.querySelector('#insp-head .mac-name').value");
  expect(await until(async () => (await shownName()) === "Auto-click 100 ms" || null, 10_000, "the new macro in the inspector")).toBe(true);
  const made = await until(() => savedConfig()?.macros.find((m) => m.name === "Auto-click 100 ms"), 10_000, "the new macro to be saved");
  await first.kill();

  // Bound by hand in the saved file (the Assignment workspace binds it in the window), writing on.
  const cfg = savedConfig()!;
  const profile = cfg.profiles.find((p) => p.id === cfg.activeProfileId)!;
  profile.bindings.right.shift = { kind: "macro", macroId: made.id };
  cfg.deviceWrites = true;
  writeFileSync(dataPath("config.json"), JSON.stringify(cfg));

  const key = entryIndex("right", "shift");
  const slot = compileBinding(normalizeConfig(cfg), profile, "right", "shift");
  if (slot.kind !== "macro") throw new Error(`the binding compiles to ${slot.kind}`);
  const app = launch();
  await app.ready();
  // The sync engine records what it wrote and verified.
  await until(
    () => dataFile<{ written?: Record<string, string> }>("state.json")?.written?.[macroKey(profile.slot - 1, key)] === toHex(slot.struct),
    30_000,
    "the macro slot to be written",
  );
  const read = await app.eval<number[]>(
    `return await window.__quillsparkHost.invoke("read_macro_slot", { profile: ${profile.slot - 1}, key: ${key} })`,
  );
  expect(read).toEqual([...slot.struct]);
  // The autoclick's stream: a press every 100 ms, its 90 ms pause kept.
  expect(slot.macro.stream).toEqual([0x0a, 0xf0, 0x8a, 0xf0, 0x00, 0x01, 0x04, 0x00]);
});
