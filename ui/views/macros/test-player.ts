// The timed dry run: steps reached at their due times, loop after loop, and the period
// measured between loop starts. It sends no input; it only says which step is due.
import { macroFigures, type Macro } from "../../model";

export const FIRST_LOOP_DELAY_MS = 30;
/** Timers fire this much early; the player then re-checks the clock. */
export const EARLY_MS = 0.5;

export interface PlayerClock {
  now(): number;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

export const realClock: PlayerClock = {
  now: () => performance.now(),
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export interface PlayResult {
  /** Loops started. */
  loops: number;
  /** Mean time between two loop starts; null with fewer than two. */
  periodMs: number | null;
}

export interface PlayerEvents {
  /** The step at this index is due now. */
  step(index: number): void;
  /** Once, after the last loop or when stopped. */
  end(result: PlayResult): void;
}

export interface Player {
  stop(): void;
}

/** When each step starts: the sum of the delays before it. */
export function stepStarts(steps: Macro["steps"]): number[] {
  let at = 0;
  return steps.map((step) => {
    const start = at;
    if (step.t === "delay" && Number.isFinite(step.ms) && step.ms > 0) at += step.ms;
    return start;
  });
}

export function loopCount(macro: Macro): number {
  const { mode, count } = macro.playback;
  if (mode === "hold" || mode === "toggle") return Infinity;
  return mode === "repeat" ? Math.max(1, Math.floor(count)) : 1;
}

export function playMacro(macro: Macro, events: PlayerEvents, clock: PlayerClock = realClock): Player {
  const starts = stepStarts(macro.steps);
  const periodMs = macroFigures(macro).cycleMs;
  // A loop of no duration would replay at the same instant for ever: one is enough.
  const loops = periodMs > 0 ? loopCount(macro) : 1;
  const firstLoopAt = clock.now() + FIRST_LOOP_DELAY_MS;
  const loopStarts: number[] = [];
  let loop = 0;
  let index = 0;
  let timer: unknown = null;
  let done = starts.length === 0;

  const due = () => firstLoopAt + loop * periodMs + starts[index]!;

  const finish = () => {
    done = true;
    if (timer !== null) clock.clearTimer(timer);
    timer = null;
    const n = loopStarts.length;
    events.end({ loops: n, periodMs: n >= 2 ? (loopStarts[n - 1]! - loopStarts[0]!) / (n - 1) : null });
  };

  const arm = () => {
    timer = clock.setTimer(fire, Math.max(0, due() - clock.now() - EARLY_MS));
  };

  function fire(): void {
    timer = null;
    const early = due() - clock.now();
    if (early > 0) {
      // A timer shorter than a millisecond may come back at once: wait a whole one.
      timer = clock.setTimer(fire, Math.max(1, early - EARLY_MS));
      return;
    }
    if (index === 0) loopStarts.push(clock.now());
    events.step(index);
    if (done) return; // stopped by whoever heard of the step
    if (++index === starts.length) {
      index = 0;
      if (++loop >= loops) {
        finish();
        return;
      }
    }
    arm();
  }

  if (done) events.end({ loops: 0, periodMs: null });
  else arm();
  return {
    stop() {
      if (!done) finish();
    },
  };
}
