// Edits of a macro's step list: each returns a new list and leaves the one given as it is.
import { COMBO_HOLD_MS, comboSteps, type MacroStep, type MouseButton, type StepBody, type WheelDirection } from "../../formats";
import { newId, withStepIds } from "../../model";

export const ADDED_DELAY_MS = 100;
export const MAX_DELAY_MS = 600_000;

/** The step at `index` swapped with its neighbour `by` places away; the same list when there is none. */
export function moveStep(steps: readonly MacroStep[], index: number, by: -1 | 1): MacroStep[] {
  const other = index + by;
  const out = [...steps];
  if (index < 0 || index >= out.length || other < 0 || other >= out.length) return out;
  [out[index], out[other]] = [out[other]!, out[index]!];
  return out;
}

/** A copy with a fresh id inserted right after the step. */
export function duplicateStep(steps: readonly MacroStep[], index: number): MacroStep[] {
  const step = steps[index];
  if (!step) return [...steps];
  return [...steps.slice(0, index + 1), { ...structuredClone(step), id: newId("s") }, ...steps.slice(index + 1)];
}

export const deleteStep = (steps: readonly MacroStep[], index: number): MacroStep[] => steps.filter((_, i) => i !== index);

/** A press becomes a release and back; other steps stay. */
export function flipStep(steps: readonly MacroStep[], index: number): MacroStep[] {
  return steps.map((step, i) => (i === index && (step.t === "key" || step.t === "mouse") ? { ...step, down: !step.down } : step));
}

/** Delays are whole milliseconds within the editor's range. */
export const delayMs = (ms: number): number => Math.min(MAX_DELAY_MS, Math.max(0, Math.round(Number.isFinite(ms) ? ms : 0)));

export function setDelay(steps: readonly MacroStep[], index: number, ms: number): MacroStep[] {
  return steps.map((step, i) => (i === index && step.t === "delay" ? { ...step, ms: delayMs(ms) } : step));
}

// What the Add step menu appends.

export const keyTap = (code: string): StepBody[] => comboSteps({ code });

export const mouseClick = (button: MouseButton): StepBody[] => [
  { t: "mouse", button, down: true },
  { t: "delay", ms: COMBO_HOLD_MS },
  { t: "mouse", button, down: false },
];

export const wheelNotch = (dir: WheelDirection): StepBody[] => [{ t: "wheel", dir }];

export const addedDelay = (): StepBody[] => [{ t: "delay", ms: ADDED_DELAY_MS }];

export const appendSteps = (steps: readonly MacroStep[], added: readonly StepBody[]): MacroStep[] => [...steps, ...withStepIds(added)];
