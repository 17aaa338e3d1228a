import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { Session, until } from "./harness";
import { activate, gdbus, trayItem } from "./tray-host";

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
    const item = await until(() => trayItem(session, app.proc.pid!), 10_000, "the tray item on the bus");

    await activate(session, item);
    await until(async () => (await app.window()).visible, 10_000, "the window to show");

    const layout = gdbus(session, "--dest", item, "--object-path", "/MenuBar", "--method", "com.canonical.dbusmenu.GetLayout",
      "--", "0", "-1", "[]");
    const quit = layout.match(/\((\d+), \{'label': <'(?:Quit|Quitter)'>/);
    expect(quit).not.toBeNull();
    gdbus(session, "--dest", item, "--object-path", "/MenuBar", "--method", "com.canonical.dbusmenu.Event",
      "--", quit![1]!, "clicked", '<"">', "0");
    expect(await app.exited).toBe(0);
  });
});
