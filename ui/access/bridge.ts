import type { HostBridge } from "../bridge/types";

export type { HostBridge, WindowAction } from "../bridge/types";

/** The host's bridge, or null when the UI runs without a host (browser preview). */
export function hostBridge(): HostBridge | null {
  const host = (globalThis as { __quillsparkHost?: HostBridge }).__quillsparkHost;
  return host ?? null;
}
