import { execFileSync } from "node:child_process";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

// What a desktop's tray host does, through gdbus on the session's private bus.
function gdbus(...args: string[]): string {
  return execFileSync("gdbus", ["call", "--session", ...args], { env: session.env, encoding: "utf8" });
}

function trayItem(pid: number): string | undefined {
  const names = gdbus("--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method",
    "org.freedesktop.DBus.ListNames");
  return names.match(new RegExp(`org\\.kde\\.StatusNotifierItem-${pid}-\\d+`))?.[0];
}

describe("tray icon", () => {
  it("shows the window on a left click and quits from its menu with code 0", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    const item = await until(() => trayItem(app.proc.pid!), 10_000, "the tray item on the bus");

    gdbus("--dest", item, "--object-path", "/StatusNotifierItem", "--method", "org.kde.StatusNotifierItem.Activate",
      "--", "0", "0");
    await until(async () => (await app.window()).visible, 10_000, "the window to show");

    const layout = gdbus("--dest", item, "--object-path", "/MenuBar", "--method", "com.canonical.dbusmenu.GetLayout",
      "--", "0", "-1", "[]");
    const quit = layout.match(/\((\d+), \{'label': <'(?:Quit|Quitter)'>/);
    expect(quit).not.toBeNull();
    gdbus("--dest", item, "--object-path", "/MenuBar", "--method", "com.canonical.dbusmenu.Event",
      "--", quit![1]!, "clicked", '<"">', "0");
    expect(await app.exited).toBe(0);
  });
});
