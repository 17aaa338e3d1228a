// Everything the test zone shows that follows the log, as text: the measures, the bars
// of the interval chart, the newest events and the inputs received.
import { formatNumber } from "../../i18n";
import { difference } from "./comparison";
import type { EventKind, TestLog } from "./log";
import type { Measures } from "./measures";

export const LOG_ROWS = 40;
export const INPUT_ROWS = 8;
export const NONE = "—";

export type Slot = "events" | "main" | "period" | "rate" | "jitter" | "minmax" | "hold" | "diff" | "scale";

export interface Bar {
  /** Height as a share of the chart, e.g. "50%". */
  readonly height: string;
  readonly title: string;
}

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
  readonly bars: readonly Bar[];
  /** Height of the expected-period line; null without an expected period. */
  readonly line: string | null;
  readonly rows: readonly LogRow[];
  readonly inputs: readonly InputRow[];
  readonly empty: boolean;
}

const ARROWS: Readonly<Record<EventKind, string>> = { down: "↓", up: "↑", wheel: "⟳" };

const decimal = (value: number | null, digits = 1): string => (value === null ? NONE : formatNumber(value, digits));
const ms = (value: number | null): string => (value === null ? NONE : formatNumber(value, 1) + " ms");
const percent = (share: number): string => `${(share * 100).toFixed(2)}%`;

/** "+4.5 ms" from 0 up, "−3.2 ms" below; a value that rounds to zero counts as zero. */
function signed(value: number): string {
  const rounded = Math.round(value * 10) / 10 || 0;
  return (rounded >= 0 ? "+" : "") + formatNumber(rounded, 1) + " ms";
}

function chart(recent: readonly number[], expected: number | null): Pick<Readout, "bars" | "line"> & { top: number } {
  let top = Math.max(1, expected === null ? 0 : 1.5 * expected);
  for (const interval of recent) if (interval > top) top = interval;
  return {
    bars: recent.map((interval) => ({ height: percent(Math.max(0.02, interval / top)), title: ms(interval) })),
    line: expected === null ? null : percent(expected / top),
    top,
  };
}

function newestRows(log: TestLog): LogRow[] {
  const { events } = log;
  const origin = log.origin ?? 0;
  const rows: LogRow[] = [];
  for (let i = events.length - 1; i >= 0 && rows.length < LOG_ROWS; i--) {
    const e = events[i]!;
    rows.push({ time: formatNumber(e.t - origin, 1), arrow: ARROWS[e.kind], label: e.label });
  }
  return rows;
}

export function readout(log: TestLog, m: Measures, expected: number | null): Readout {
  const diff = difference(m.period, expected);
  const { bars, line, top } = chart(m.recent, expected);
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
      scale: bars.length > 0 || line !== null ? formatNumber(top) + " ms" : "",
    },
    diffTone: diff === null ? null : diff.bad ? "bad" : "good",
    bars,
    line,
    rows: newestRows(log),
    inputs: m.ranking.slice(0, INPUT_ROWS).map((x) => ({
      label: x.label,
      presses: "×" + formatNumber(x.presses),
      mean: ms(x.meanInterval),
    })),
    empty: m.events === 0,
  };
}
