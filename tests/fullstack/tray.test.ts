import { existsSync, readFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { FAST_MOUSE, Session, until } from "./harness";
import { activate, clickMenuItem, trayItem } from "./tray-host";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

describe("tray icon", () => {
  it("shows the window on a left click and quits from its menu with code 0", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    const item = await trayItem(session, app);

    await activate(session, item);
    await until(async () => (await app.window()).visible, 10_000, "the window to show");

    clickMenuItem(session, item, "(?:Quit|Quitter)");
    expect(await app.exited).toBe(0);
  });

  it("started hidden before any configuration, lists the five profiles and switches the mouse; the first opening imports", async () => {
    const stateFile = session.path("mouse.json");
    const config = session.path("config", "com.dervel.quillspark", "config.json");
    const app = session.launch(["--hidden"], { ...FAST_MOUSE, QUILLSPARK_SIM_STATE: stateFile });
    const item = await trayItem(session, app);
    const mouseProfile = () => {
      try {
        return (JSON.parse(readFileSync(stateFile, "utf8")) as { active: number }).active;
      } catch {
        return null;
      }
    };
    // The first menu may still be the French one of the start.
    await until(() => {
      try {
        clickMenuItem(session, item, "3 · Profile 3");
        return true;
      } catch {
        return false;
      }
    }, 10_000, "the profiles in the tray's menu");
    await until(() => mouseProfile() === 2, 15_000, "the mouse on profile 3");
    for (const slot of [1, 2, 4, 5]) clickMenuItem(session, item, `${slot} · Profile ${slot}`);
    await until(() => mouseProfile() === 4, 15_000, "the mouse on profile 5");
    expect(existsSync(config)).toBe(false);
    expect(app.windowProcess()).toBeNull();

    await activate(session, item);
    await app.ready();
    await app.inLine();
    const saved = () => JSON.parse(readFileSync(config, "utf8")) as { importedFromDevice: boolean; profiles: { name: string }[] };
    await until(() => existsSync(config) && saved().importedFromDevice, 10_000, "the imported configuration saved");
    expect(saved().profiles.map((p) => p.name)).toEqual(["Profile 1", "Profile 2", "Profile 3", "Profile 4", "Profile 5"]);
  });
});
