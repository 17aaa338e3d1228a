// What a desktop's tray host does, through gdbus on a session's private bus.
import { execFile, execFileSync } from "node:child_process";
import { promisify } from "node:util";
import type { Session } from "./harness";

export function gdbus(session: Session, ...args: string[]): string {
  return execFileSync("gdbus", ["call", "--session", ...args], { env: session.env, encoding: "utf8" });
}

/** The bus name of the tray item of the process `pid`, if it has one. */
export function trayItem(session: Session, pid: number): string | undefined {
  const names = gdbus(session, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method",
    "org.freedesktop.DBus.ListNames");
  return names.match(new RegExp(`org\\.kde\\.StatusNotifierItem-${pid}-\\d+`))?.[0];
}

/** A left click on the tray item; resolves once the call is answered, so the caller can watch meanwhile. */
export async function activate(session: Session, item: string): Promise<void> {
  await promisify(execFile)("gdbus", ["call", "--session", "--dest", item, "--object-path", "/StatusNotifierItem",
    "--method", "org.kde.StatusNotifierItem.Activate", "--", "0", "0"], { env: session.env });
}
