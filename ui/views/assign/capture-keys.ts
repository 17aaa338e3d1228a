// Hotkey capture, key by key: modifiers alone and key-ups change nothing, a plain
// Escape cancels, the first other key-down is the combination.
import { isModifierKey, type Combo } from "../../formats";

export interface CapturedKey {
  type: string;
  code: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

export type CaptureOutcome = { kind: "ignore" } | { kind: "cancel" } | { kind: "assign"; combo: Combo };

export function captureOutcome(e: CapturedKey): CaptureOutcome {
  if (e.type !== "keydown" || e.code === "" || isModifierKey(e.code)) return { kind: "ignore" };
  if (e.code === "Escape" && !e.ctrlKey && !e.altKey && !e.shiftKey) return { kind: "cancel" };
  const combo: Combo = { code: e.code };
  if (e.ctrlKey) combo.ctrl = true;
  if (e.shiftKey) combo.shift = true;
  if (e.altKey) combo.alt = true;
  if (e.metaKey) combo.win = true;
  return { kind: "assign", combo };
}
