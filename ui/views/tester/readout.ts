// Everything the test zone shows that follows the log: the measures as text, the chart's
// intervals and scale, the newest events and the inputs received.
import { formatNumber } from "../../i18n";
import { difference } from "./comparison";
import type { EventKind, TestEvent, TestLog } from "./log";
import type { Interval, Measures } from "./measures";

export const LOG_ROWS = 40;
export const INPUT_ROWS = 8;
export const NONE = "—";

export type Slot = "events" | "main" | "period" | "rate" | "jitter" | "minmax" | "hold" | "diff" | "scale";

export interface LogRow {
  readonly time: string;
  readonly arrow: string;
  readonly label: string;
}

export interface InputRow {
  readonly label: string;
  readonly presses: string;
  readonly mean: string;
}

export interface Readout {
  readonly texts: Readonly<Record<Slot, string>>;
  /** Whether the difference from the expected period is within bounds; null without a difference. */
  readonly diffTone: "good" | "bad" | null;
  /** The main input's last intervals, one bar each, oldest first. */
  readonly bars: readonly Interval[];
  /** The interval at the top of the chart. */
  readonly scale: number;
  /** Height of the expected-period line; null without an expected period. */
  readonly line: string | null;
  /** The newest events, newest first. */
  readonly rows: readonly TestEvent[];
  readonly origin: number;
  readonly inputs: readonly InputRow[];
  readonly empty: boolean;
}

const ARROWS: Readonly<Record<EventKind, string>> = { down: "↓", up: "↑", wheel: "⟳" };

const decimal = (value: number | null, digits = 1): string => (value === null ? NONE : formatNumber(value, digits));
export const msText = (value: number | null): string => (value === null ? NONE : formatNumber(value, 1) + " ms");
const percent = (share: number): string => `${(share * 100).toFixed(2)}%`;

/** A bar's height: its share of the scale, never under 2 % so that a tiny interval still shows. */
export const barHeight = (ms: number, scale: number): string => percent(Math.max(0.02, ms / scale));

export const logRow = (e: TestEvent, origin: number): LogRow => ({
  time: formatNumber(e.t - origin, 1),
  arrow: ARROWS[e.kind],
  label: e.label,
});

/** "+4.5 ms" from 0 up, "-3.2 ms" below; a value that rounds to zero counts as zero. */
function signed(value: number): string {
  const rounded = Math.round(value * 10) / 10 || 0;
  return (rounded >= 0 ? "+" : "") + formatNumber(rounded, 1) + " ms";
}

/** The larger of 1 ms, the longest interval shown and 1.5 × the expected period. */
function chartScale(recent: readonly Interval[], expected: number | null): number {
  let scale = Math.max(1, expected === null ? 0 : 1.5 * expected);
  for (const { ms } of recent) if (ms > scale) scale = ms;
  return scale;
}

export function readout(log: TestLog, m: Measures, expected: number | null): Readout {
  const diff = difference(m.period, expected);
  const scale = chartScale(m.recent, expected);
  const line = expected === null ? null : percent(expected / scale);
  const events = log.events;
  return {
    texts: {
      events: formatNumber(m.events),
      main: m.main?.label ?? NONE,
      period: decimal(m.period),
      rate: decimal(m.rate),
      jitter: decimal(m.jitter),
      minmax: m.min === null || m.max === null ? NONE : `${formatNumber(m.min, 1)} – ${formatNumber(m.max, 1)}`,
      hold: decimal(m.pressLength),
      diff: diff === null ? NONE : signed(diff.ms),
      scale: m.recent.length > 0 || line !== null ? formatNumber(scale) + " ms" : "",
    },
    diffTone: diff === null ? null : diff.bad ? "bad" : "good",
    bars: m.recent,
    scale,
    line,
    rows: events.slice(-LOG_ROWS).reverse(),
    origin: log.origin ?? 0,
    inputs: m.ranking.slice(0, INPUT_ROWS).map((x) => ({
      label: x.label,
      presses: "×" + formatNumber(x.presses),
      mean: msText(x.meanInterval),
    })),
    empty: m.events === 0,
  };
}
