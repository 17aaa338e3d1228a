import type { Macro } from "./types";

export interface MacroFigures {
  /** Sum of the delay steps. */
  totalDelayMs: number;
  /** One pass plus the pause before the next one. */
  cycleMs: number;
  /** Length of one play; null when it plays until stopped. */
  totalMs: number | null;
  /** Keys and mouse buttons still pressed after the last step. */
  unreleased: number;
}

export function macroFigures(macro: Macro): MacroFigures {
  const { mode, count, gapMs } = macro.playback;
  let totalDelayMs = 0;
  const keys = new Set<string>();
  const buttons = new Set<string>();
  const follow = (held: Set<string>, input: string, down: boolean) => (down ? held.add(input) : held.delete(input));
  for (const step of macro.steps) {
    if (step.t === "delay") totalDelayMs += Number.isFinite(step.ms) ? step.ms : 0;
    else if (step.t === "key") follow(keys, step.code, step.down);
    else if (step.t === "mouse") follow(buttons, step.button, step.down);
  }
  const endless = mode === "hold" || mode === "toggle";
  const totalMs = endless
    ? null
    : mode === "repeat"
      ? count * totalDelayMs + Math.max(0, count - 1) * gapMs
      : totalDelayMs;
  return { totalDelayMs, cycleMs: mode === "once" ? totalDelayMs : totalDelayMs + gapMs, totalMs, unreleased: keys.size + buttons.size };
}
