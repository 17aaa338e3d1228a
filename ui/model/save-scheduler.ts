import { pageTimers, type Timers } from "../shared/timers";

export const SAVE_DELAY_MS = 250;

export interface SaveScheduler {
  /** Saves once the changes pause: each call restarts the delay, so a burst saves once. */
  schedule(): void;
  /** Saves now when a save is waiting (after the one writing, if any); resolves when none is left. */
  flush(): Promise<void>;
}

/**
 * Runs `save` after the delay, one at a time: a save that comes due while another is
 * writing starts when that one ends, so an older state never lands after a newer one.
 * `save` reads the state when it starts and reports its own failures.
 */
export function createSaveScheduler(save: () => Promise<void>, timers: Timers = pageTimers): SaveScheduler {
  let timer: unknown;
  let writing = false;
  let again = false;
  let done: Promise<void> = Promise.resolve();

  async function writeUntilCaughtUp(): Promise<void> {
    try {
      do {
        again = false;
        await save();
      } while (again);
    } finally {
      writing = false;
    }
  }

  function start(): Promise<void> {
    timer = undefined;
    if (writing) {
      again = true;
      return done;
    }
    writing = true;
    done = writeUntilCaughtUp();
    return done;
  }

  return {
    schedule() {
      if (timer !== undefined) timers.clearTimeout(timer);
      timer = timers.setTimeout(() => void start(), SAVE_DELAY_MS);
    },
    flush() {
      if (timer === undefined) return done;
      timers.clearTimeout(timer);
      return start();
    },
  };
}
