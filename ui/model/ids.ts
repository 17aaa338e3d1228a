import type { MacroStep, StepBody } from "../formats";

export type IdPrefix = "p" | "m" | "s";

/** Prefix, up to 8 random base-36 characters, then the last 3 of the time in ms. */
export function newId(prefix: IdPrefix): string {
  return prefix + Math.random().toString(36).slice(2, 10) + Date.now().toString(36).slice(-3);
}

/** The steps with fresh ids. */
export function withStepIds(steps: readonly StepBody[]): MacroStep[] {
  return steps.map((step) => ({ ...step, id: newId("s") }));
}
