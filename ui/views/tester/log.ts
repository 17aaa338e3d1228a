// The test zone's log: what reached the window, oldest first, with the time every
// shown time is measured from.

export type EventKind = "down" | "up" | "wheel";

export interface TestEvent {
  /** The input event's own timestamp, in ms. */
  readonly t: number;
  readonly kind: EventKind;
  /** "k:" + key code, "m:" + button name, "w:" + wheel direction. */
  readonly input: string;
  readonly label: string;
}

export const LOG_LIMIT = 2000;

export interface TestLog {
  readonly events: readonly TestEvent[];
  /** Time of the first event logged since the log was last empty; null while empty. */
  readonly origin: number | null;
  /** Grows at every change, so what is derived from the log is made again only when needed. */
  readonly version: number;
  add(event: TestEvent): void;
  clear(): void;
}

export function createTestLog(): TestLog {
  let events: TestEvent[] = [];
  let origin: number | null = null;
  let version = 0;
  return {
    get events() {
      return events;
    },
    get origin() {
      return origin;
    },
    get version() {
      return version;
    },
    add(event) {
      if (events.length === 0) origin = event.t;
      events.push(event);
      // Times stay relative to the origin even once its event is dropped.
      if (events.length > LOG_LIMIT) events.splice(0, events.length - LOG_LIMIT);
      version++;
    },
    clear() {
      events = [];
      origin = null;
      version++;
    },
  };
}

/** One line per event, oldest first: time since the origin (point as decimal mark), kind and label, tab-separated. */
export function logText(log: TestLog): string {
  const origin = log.origin ?? 0;
  return log.events.map((e) => `${(e.t - origin).toFixed(2)}\t${e.kind}\t${e.label}`).join("\n");
}
