import { describe, expect, it } from "vitest";
import { captureOutcome, type CaptureOutcome, type CapturedKey } from "./capture-keys";

type Mods = Partial<Pick<CapturedKey, "ctrlKey" | "shiftKey" | "altKey" | "metaKey">>;
const down = (code: string, mods: Mods = {}): CapturedKey => ({ type: "keydown", code, ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...mods });
const up = (code: string, mods: Mods = {}): CapturedKey => ({ ...down(code, mods), type: "keyup" });

/** Feeds keys until one ends the capture; what it ended with, or "still capturing". */
function capture(keys: CapturedKey[]): CaptureOutcome | "still capturing" {
  for (const key of keys) {
    const outcome = captureOutcome(key);
    if (outcome.kind !== "ignore") return outcome;
  }
  return "still capturing";
}

describe("hotkey capture", () => {
  it.each<[string, CapturedKey[], CaptureOutcome | "still capturing"]>([
    ["Ctrl then A: KeyA with ctrl only", [down("ControlLeft", { ctrlKey: true }), down("KeyA", { ctrlKey: true })], { kind: "assign", combo: { code: "KeyA", ctrl: true } }],
    ["Shift alone changes nothing", [down("ShiftLeft", { shiftKey: true }), up("ShiftLeft")], "still capturing"],
    ["every modifier alone, left and right, is ignored", ["ShiftRight", "ControlRight", "AltLeft", "AltRight", "MetaLeft", "MetaRight"].map((c) => down(c)), "still capturing"],
    ["Ctrl+Escape assigns Escape with ctrl", [down("ControlRight", { ctrlKey: true }), down("Escape", { ctrlKey: true })], { kind: "assign", combo: { code: "Escape", ctrl: true } }],
    ["Shift+Escape assigns too", [down("Escape", { shiftKey: true })], { kind: "assign", combo: { code: "Escape", shift: true } }],
    ["a plain Escape cancels", [down("Escape")], { kind: "cancel" }],
    ["key-ups are ignored: the next key-down counts", [up("KeyA"), up("Enter"), down("F5")], { kind: "assign", combo: { code: "F5" } }],
    ["all four modifiers are kept, the Windows key as win", [down("KeyS", { ctrlKey: true, shiftKey: true, altKey: true, metaKey: true })], {
      kind: "assign", combo: { code: "KeyS", ctrl: true, shift: true, alt: true, win: true },
    }],
    ["a key without a code is ignored", [down("")], "still capturing"],
  ])("%s", (_, keys, expected) => {
    expect(capture(keys)).toEqual(expected);
  });
});
