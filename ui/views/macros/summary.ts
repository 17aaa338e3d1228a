// The figures a macro is shown with: its library summary and the Playback card's
// Cycle, Rate and Total, in the current language.
import { formatNumber, t } from "../../i18n";
import { macroFigures, type Macro, type MacroFigures, type Store } from "../../model";

const seen = new WeakMap<Macro, { revision: number; figures: MacroFigures }>();

/**
 * A macro's figures, worked out once per change of the store: the library row, the
 * timeline's head and the Playback card of one render share them.
 */
export function figuresOf(store: Store, macro: Macro): MacroFigures {
  const known = seen.get(macro);
  if (known?.revision === store.revision) return known.figures;
  const figures = macroFigures(macro);
  seen.set(macro, { revision: store.revision, figures });
  return figures;
}

const looping = (macro: Macro): boolean => macro.playback.mode !== "once";
const endless = (macro: Macro): boolean => macro.playback.mode === "hold" || macro.playback.mode === "toggle";

/** Passes per second: only for a macro that loops, with a cycle above 0. */
const rateOf = (macro: Macro, { cycleMs }: MacroFigures): number | null => (looping(macro) && cycleMs > 0 ? 1000 / cycleMs : null);

/** A duration in whole ms: "1,250 ms". */
export const msText = (ms: number): string => `${formatNumber(ms)} ms`;

/** "12.5/s", or "—" without a rate. */
const rateText = (rate: number | null): string => (rate === null ? "—" : `${formatNumber(rate, 1)}/s`);

/** The library row's summary: "420 ms", "×3 · 420 ms", "∞ · 10.0/s" or "—". */
export function macroSummary(macro: Macro, figures = macroFigures(macro)): string {
  if (endless(macro)) {
    const rate = rateOf(macro, figures);
    return rate === null ? "—" : `${t("mac.inf")} · ${rateText(rate)}`;
  }
  const total = msText(figures.totalMs ?? 0);
  return macro.playback.mode === "repeat" ? `×${macro.playback.count} · ${total}` : total;
}

export interface PlaybackFigures {
  /** The total delay of one pass. */
  cycle: string;
  rate: string;
  /** The whole play, or ∞ when it loops until stopped. */
  total: string;
}

export function playbackFigures(macro: Macro, figures = macroFigures(macro)): PlaybackFigures {
  const { totalDelayMs, totalMs } = figures;
  return { cycle: msText(totalDelayMs), rate: rateText(rateOf(macro, figures)), total: totalMs === null ? t("mac.inf") : msText(totalMs) };
}

/** The recording zone's live line: the number of steps and the total delay. */
export const liveLine = (macro: Macro, figures = macroFigures(macro)): string => `${macro.steps.length} · ${msText(figures.totalDelayMs)}`;
