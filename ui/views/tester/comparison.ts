// The measured period against the period a library macro should play at.
import { macroFigures, type Macro } from "../../model";

/** A looping macro's cycle; a macro that plays once (or in a mode this version does not know) has none. */
export function expectedPeriod(macro: Macro): number | null {
  const { mode } = macro.playback;
  return mode === "repeat" || mode === "hold" || mode === "toggle" ? macroFigures(macro).cycleMs : null;
}

export interface Difference {
  /** Measured − expected, in ms. */
  readonly ms: number;
  /** Off by more than 2 ms and more than 5 % of the expected period. */
  readonly bad: boolean;
}

export function difference(measured: number | null, expected: number | null): Difference | null {
  if (measured === null || expected === null) return null;
  const ms = measured - expected;
  return { ms, bad: Math.abs(ms) > Math.max(2, 0.05 * expected) };
}
