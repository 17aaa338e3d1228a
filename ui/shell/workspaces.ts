// The four workspaces sharing the window, in tab order.
import type { TextKey } from "../i18n";
import type { IconName } from "../kit";
import type { Workspace } from "../model";

export interface WorkspaceTab {
  ws: Workspace;
  label: TextKey;
  icon: IconName;
  key: "F1" | "F2" | "F3" | "F4";
  /** The stage shows the Swarm and writes-off banners. */
  banners: boolean;
}

export const WORKSPACES: readonly WorkspaceTab[] = [
  { ws: "assign", label: "ws.assign", icon: "mouse", key: "F1", banners: true },
  { ws: "macros", label: "ws.macros", icon: "macro", key: "F2", banners: false },
  { ws: "profiles", label: "ws.profiles", icon: "profile", key: "F3", banners: true },
  { ws: "tester", label: "ws.tester", icon: "target", key: "F4", banners: false },
];

export const workspaceTab = (ws: Workspace): WorkspaceTab => WORKSPACES.find((w) => w.ws === ws)!;

/** The workspace a function key opens, if any. */
export const workspaceOfKey = (key: string): Workspace | undefined => WORKSPACES.find((w) => w.key === key)?.ws;
