// What the log says about the inputs it received: presses, intervals between presses of
// the same input and press lengths, and from the main input the period, jitter and spread.
import type { TestEvent } from "./log";

export interface InputStats {
  readonly id: string;
  readonly label: string;
  /** Its `down` and `wheel` events. */
  readonly presses: number;
  /** Mean time between two presses in a row; null before the second press. */
  readonly meanInterval: number | null;
}

/** The time between two presses of an input, known by the press that ends it. */
export interface Interval {
  readonly at: TestEvent;
  readonly ms: number;
}

export interface Measures {
  readonly events: number;
  /** By presses, most first; equal ones in the order they first appeared. */
  readonly ranking: readonly InputStats[];
  /** The first of the ranking. */
  readonly main: InputStats | null;
  readonly period: number | null;
  readonly rate: number | null;
  /** Population standard deviation of the intervals, from two intervals on. */
  readonly jitter: number | null;
  readonly min: number | null;
  readonly max: number | null;
  readonly pressLength: number | null;
  /** The main input's last intervals, oldest first. */
  readonly recent: readonly Interval[];
}

export const RECENT_INTERVALS = 60;

interface Tally {
  id: string;
  label: string;
  presses: number;
  lastPress: number | null;
  // Intervals, with a running mean and sum of squared deviations (Welford).
  intervals: number;
  mean: number;
  squares: number;
  min: number;
  max: number;
  holdSum: number;
  holds: number;
}

function tallyInputs(events: readonly TestEvent[]): Tally[] {
  const byId = new Map<string, Tally>();
  const inOrder: Tally[] = [];
  let tally: Tally | undefined;
  for (const e of events) {
    // An input's events mostly come in a row (a press, its release): the last tally is checked first.
    if (tally?.id !== e.input) tally = byId.get(e.input);
    if (tally === undefined) {
      tally = {
        id: e.input, label: e.label, presses: 0, lastPress: null,
        intervals: 0, mean: 0, squares: 0, min: Infinity, max: -Infinity, holdSum: 0, holds: 0,
      };
      byId.set(e.input, tally);
      inOrder.push(tally);
    }
    if (e.kind === "up") {
      if (tally.lastPress !== null) {
        tally.holdSum += e.t - tally.lastPress;
        tally.holds++;
      }
      continue;
    }
    tally.presses++;
    if (tally.lastPress !== null) {
      const interval = e.t - tally.lastPress;
      tally.intervals++;
      const delta = interval - tally.mean;
      tally.mean += delta / tally.intervals;
      tally.squares += delta * (interval - tally.mean);
      if (interval < tally.min) tally.min = interval;
      if (interval > tally.max) tally.max = interval;
    }
    tally.lastPress = e.t;
  }
  // A stable sort keeps the order of first appearance among equals.
  return inOrder.sort((a, b) => b.presses - a.presses);
}

/** The last intervals of one input, oldest first. */
function recentIntervals(events: readonly TestEvent[], input: string, count: number): Interval[] {
  const presses: TestEvent[] = [];
  for (let i = events.length - 1; i >= 0 && presses.length <= count; i--) {
    const e = events[i]!;
    if (e.input === input && e.kind !== "up") presses.push(e);
  }
  const intervals: Interval[] = [];
  for (let i = presses.length - 1; i > 0; i--) intervals.push({ at: presses[i - 1]!, ms: presses[i - 1]!.t - presses[i]!.t });
  return intervals;
}

export function measureLog(events: readonly TestEvent[]): Measures {
  const tallies = tallyInputs(events);
  const ranking = tallies.map(
    (x): InputStats => ({ id: x.id, label: x.label, presses: x.presses, meanInterval: x.intervals > 0 ? x.mean : null }),
  );
  const main = tallies[0];
  const period = main && main.intervals > 0 ? main.mean : null;
  return {
    events: events.length,
    ranking,
    main: ranking[0] ?? null,
    period,
    rate: period !== null && period > 0 ? 1000 / period : null,
    jitter: main && main.intervals >= 2 ? Math.sqrt(main.squares / main.intervals) : null,
    min: main && main.intervals > 0 ? main.min : null,
    max: main && main.intervals > 0 ? main.max : null,
    pressLength: main && main.holds > 0 ? main.holdSum / main.holds : null,
    recent: main ? recentIntervals(events, main.id, RECENT_INTERVALS) : [],
  };
}
