// What a desktop's tray host does, through gdbus on a session's private bus.
import { execFile, execFileSync } from "node:child_process";
import { promisify } from "node:util";
import { until, type AppProcess, type Session } from "./harness";

const GDBUS_TIMEOUT_MS = 10_000;

function gdbus(session: Session, ...args: string[]): string {
  return execFileSync("gdbus", ["call", "--session", ...args], { env: session.env, encoding: "utf8", timeout: GDBUS_TIMEOUT_MS });
}

/** The bus name of the app's tray item, once it is on the bus. */
export function trayItem(session: Session, app: AppProcess): Promise<string> {
  return until(() => {
    const names = gdbus(session, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method",
      "org.freedesktop.DBus.ListNames");
    return names.match(new RegExp(`org\\.kde\\.StatusNotifierItem-${app.proc.pid}-\\d+`))?.[0];
  }, 10_000, "the tray item on the bus");
}

/** A left click on the tray item; resolves once the call is answered, so a caller can watch meanwhile. */
export async function activate(session: Session, item: string): Promise<void> {
  await promisify(execFile)("gdbus", ["call", "--session", "--dest", item, "--object-path", "/StatusNotifierItem",
    "--method", "org.kde.StatusNotifierItem.Activate", "--", "0", "0"], { env: session.env, timeout: GDBUS_TIMEOUT_MS });
}

/** Clicks the tray menu's item whose label matches `label`, a regular expression source. */
export function clickMenuItem(session: Session, item: string, label: string): void {
  const layout = gdbus(session, "--dest", item, "--object-path", "/MenuBar", "--method",
    "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]");
  const id = new RegExp(`\\((\\d+), \\{[^}]*'label': <'${label}'>`).exec(layout)?.[1];
  if (id === undefined) throw new Error(`no "${label}" in the tray menu: ${layout}`);
  gdbus(session, "--dest", item, "--object-path", "/MenuBar", "--method", "com.canonical.dbusmenu.Event",
    "--", id, "clicked", '<"">', "0");
}
