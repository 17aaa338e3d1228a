// The shapes of a button's action and of a macro step, shared by the configuration,
// the compiler and the views.
import { isByte } from "./bytes";

/** One button-table entry: b0 b1 b2 b3, b3 being the kind. */
export type Entry = readonly [number, number, number, number];

export type MouseButton = "left" | "right" | "middle" | "back" | "forward";
export type WheelDirection = "up" | "down" | "left" | "right";

/** A keyboard shortcut: a key name plus modifier flags (a missing flag is false). */
export interface Combo {
  code: string;
  ctrl?: boolean;
  shift?: boolean;
  alt?: boolean;
  win?: boolean;
}

export type FnAction = { kind: "fn"; id: string };
export type HotkeyAction = { kind: "hotkey"; combo: Combo };
export type MacroAction = { kind: "macro"; macroId: string };
export type LaunchAction = { kind: "launch"; path: string };
export type RawAction = { kind: "raw"; bytes: Entry };

export type Action = FnAction | HotkeyAction | MacroAction | LaunchAction | RawAction;
export type ActionKind = Action["kind"];

/** Four bytes 0 to 255. */
export function isEntry(value: unknown): value is Entry {
  return Array.isArray(value) && value.length === 4 && value.every(isByte);
}

/**
 * Whether an action holds what its kind needs. Normalisation keeps any action that has a
 * kind, so a hand-edited file may hold, say, a hotkey without a key; such an action is
 * dealt with like one of a kind this version does not know (the mouse keeps its entry).
 */
export function isWellFormed(action: Action): boolean {
  switch (action.kind) {
    case "fn":
      return typeof action.id === "string";
    case "hotkey":
      return typeof action.combo === "object" && action.combo !== null && typeof action.combo.code === "string";
    case "macro":
      return typeof action.macroId === "string";
    case "launch":
      return typeof action.path === "string";
    case "raw":
      return isEntry(action.bytes);
    default:
      return true;
  }
}

export type KeyStep = { t: "key"; code: string; down: boolean };
export type MouseStep = { t: "mouse"; button: MouseButton; down: boolean };
export type WheelStep = { t: "wheel"; dir: WheelDirection };
export type DelayStep = { t: "delay"; ms: number };

/** A step without its id: what generated macros are made of. */
export type StepBody = KeyStep | MouseStep | WheelStep | DelayStep;
export type MacroStep = StepBody & { id: string };
