import { byteAt, u16At, type Bytes } from "./bytes";

/** One press or release played by a macro, and the wait before the next one. */
export interface MacroEvent {
  /** HID usage of a key, or 240 to 244 for a mouse button. */
  code: number;
  release: boolean;
  waitAfterMs: number;
}

export interface DecodedStream {
  events: MacroEvent[];
  /** The wait before the first event. */
  leadMs: number;
  /** The wait after the last event, before a loop starts again. */
  trailingMs: number;
}

export const TRAILING_UNIT_MS = 20;

const MAX_EVENT_DELAY = 127;
const MAX_COUNT = 0xffff;
// Long-wait units by code; the first unit whose full count covers the wait is used.
const UNITS_MS = [20, 50, 100] as const;
const LONGEST_MS = MAX_COUNT * 100;
// More longest waits than a struct's 960-byte area holds cannot be stored anyway; a
// longer wait (only a hand-edited file has one) is cut there, so that its records stay
// few instead of filling memory, and the stream still comes out too long to write.
const MAX_LONGEST_WAITS = 960 / 4 + 1;

function wholeMs(value: number): number {
  return Number.isFinite(value) && value > 0 ? Math.floor(value) : 0;
}

function longWait(out: Bytes, unitCode: number, count: number): void {
  out.push(0, unitCode, count & 0xff, count >> 8);
}

/** Writes long waits until at most 127 ms remain; returns what remains. */
function writeLongWaits(out: Bytes, pendingMs: number): number {
  let pending = Math.min(pendingMs, MAX_LONGEST_WAITS * LONGEST_MS);
  while (pending > MAX_EVENT_DELAY) {
    if (pending > LONGEST_MS) {
      longWait(out, 3, MAX_COUNT);
      pending -= LONGEST_MS;
      continue;
    }
    const unit = UNITS_MS.findIndex((ms) => pending <= MAX_COUNT * ms);
    const unitMs = UNITS_MS[unit]!;
    longWait(out, unit + 1, Math.floor(pending / unitMs));
    pending %= unitMs;
  }
  return pending;
}

/**
 * Encodes events for the mouse. The delay field of an event is never 0, so a zero wait,
 * or one that is a whole number of long-wait units, plays 1 ms longer.
 */
export function encodeStream(events: readonly MacroEvent[], leadMs = 1, trailingCount = 0): Bytes {
  const out: Bytes = [];
  let pending = wholeMs(leadMs);
  for (const event of events) {
    const delay = writeLongWaits(out, pending);
    out.push((event.release ? 0x80 : 0) | Math.max(delay, 1), event.code & 0xff);
    pending = wholeMs(event.waitAfterMs);
  }
  const trailing = Math.min(wholeMs(trailingCount), MAX_COUNT);
  if (trailing > 0) longWait(out, 1, trailing);
  return out;
}

/** Decodes the event area; stops at a zero pair or the area's end and never fails. */
export function decodeStream(area: ArrayLike<number>): DecodedStream {
  const events: MacroEvent[] = [];
  let leadMs = 0;
  let accumulated = 0;
  let at = 0;
  while (at + 2 <= area.length) {
    const first = byteAt(area, at);
    const second = byteAt(area, at + 1);
    if (first === 0 && second === 0) break;
    if (first === 0 && second >= 1 && second <= 3) {
      accumulated += UNITS_MS[second - 1]! * u16At(area, at + 2);
      at += 4;
      continue;
    }
    accumulated += first & 0x7f;
    const previous = events.at(-1);
    if (previous) previous.waitAfterMs = accumulated;
    else leadMs = accumulated;
    events.push({ code: second, release: (first & 0x80) !== 0, waitAfterMs: 0 });
    accumulated = 0;
    at += 2;
  }
  return { events, leadMs, trailingMs: accumulated };
}
