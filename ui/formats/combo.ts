import type { Combo, StepBody } from "./action";

// Modifiers in the order they are pressed; a shortcut always uses the left-hand keys.
const MODIFIERS = [
  { flag: "ctrl", key: "ControlLeft" },
  { flag: "shift", key: "ShiftLeft" },
  { flag: "alt", key: "AltLeft" },
  { flag: "win", key: "MetaLeft" },
] as const;

export const COMBO_HOLD_MS = 10;

export type ModifierFlag = (typeof MODIFIERS)[number]["flag"];

/** The set modifier flags in pressing order: ctrl, shift, alt, win. */
export function comboModifiers(combo: Combo): ModifierFlag[] {
  return MODIFIERS.filter((m) => combo[m.flag] === true).map((m) => m.flag);
}

export function hasModifier(combo: Combo): boolean {
  return comboModifiers(combo).length > 0;
}

/** Modifiers down, key tapped for 10 ms, modifiers up in reverse order. */
export function comboSteps(combo: Combo): StepBody[] {
  const modifiers = MODIFIERS.filter((m) => combo[m.flag] === true).map((m) => m.key);
  return [
    ...modifiers.map((code): StepBody => ({ t: "key", code, down: true })),
    { t: "key", code: combo.code, down: true },
    { t: "delay", ms: COMBO_HOLD_MS },
    { t: "key", code: combo.code, down: false },
    ...modifiers.reverse().map((code): StepBody => ({ t: "key", code, down: false })),
  ];
}

/** Same key and same four flags, a missing flag counting as false. */
export function sameCombo(a: Combo, b: Combo): boolean {
  return a.code === b.code && MODIFIERS.every((m) => (a[m.flag] === true) === (b[m.flag] === true));
}
