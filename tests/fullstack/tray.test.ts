import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { Session, until } from "./harness";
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
});
