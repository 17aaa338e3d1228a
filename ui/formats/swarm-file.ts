// The macro list file of the maker's Swarm II program: groups of macro records.
// Counts and strings are big-endian (UTF-16 text), the fields inside a record are
// little-endian. The reader is strict: anything that does not fit refuses the file.
import { err, ok, type Result } from "../shared/result";
import type { StepBody } from "./action";
import { keyName } from "./keys";
import { decodeLatin1 } from "./latin1";
import { mouseButtonOfCode } from "./mouse-codes";

/** Far above any real macro list; a larger file is refused before it is read. */
export const SWARM_MAX_BYTES = 16 * 1024 * 1024;

const MAGIC = "ROCCAT01";
const EMPTY_STRING = 0xffffffff;
const MODE_AT = 1;
const COUNT_AT = 3;
const NAME_AT = 5;
const NAME_BYTES = 80;
const EVENT_COUNT_AT = 85;
const EVENTS_AT = 87;
const EVENT_BYTES = 8;
const PRESS = 1;

export const SWARM_DEFAULT_NAME = "Macro";
export const SWARM_DEFAULT_GROUP = "Swarm";

export interface SwarmMacro {
  name: string;
  group: string;
  steps: StepBody[];
  playback: { mode: "once" | "repeat" | "hold" | "toggle"; count: number; gapMs: number };
}

export interface SwarmFile {
  /** Groups in the file, empty ones included. */
  groups: number;
  /** In file order: groups in order, records in order within each group. */
  macros: SwarmMacro[];
}

/** Thrown by a read past the end of the file or of a record; caught below only. */
class PastTheEnd extends Error {}

/** Reads forward through `bytes`, refusing any read past their end. */
class Cursor {
  #at = 0;
  readonly #view: DataView;

  constructor(private readonly bytes: Uint8Array) {
    this.#view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  take(length: number): Uint8Array {
    if (length > this.bytes.length - this.#at) throw new PastTheEnd("file ends early");
    const part = this.bytes.subarray(this.#at, this.#at + length);
    this.#at += length;
    return part;
  }

  u32(): number {
    const at = this.#at;
    this.take(4);
    return this.#view.getUint32(at, false);
  }

  /** Byte length, then UTF-16 code units in big-endian order; 0xFFFFFFFF is the empty text. */
  text(): string {
    const length = this.u32();
    if (length === EMPTY_STRING) return "";
    // Lone surrogates become U+FFFD: such a name could not be saved as JSON text later.
    return new TextDecoder("utf-16be").decode(this.take(length));
  }
}

function inRecord(record: Uint8Array, end: number): void {
  if (end > record.length) throw new PastTheEnd("record ends early");
}

/** Little-endian fields inside one record; reads stay inside the record. */
function field(record: Uint8Array, at: number, size: 2 | 4): number {
  inRecord(record, at + size);
  const view = new DataView(record.buffer, record.byteOffset + at, size);
  return size === 2 ? view.getUint16(0, true) : view.getUint32(0, true);
}

function eventStep(code: number, action: number): StepBody {
  const down = action === PRESS;
  const button = mouseButtonOfCode(code);
  return button ? { t: "mouse", button, down } : { t: "key", code: keyName(code), down };
}

function playbackOf(mode: number, count: number, lastDelay: number): SwarmMacro["playback"] {
  const kind = mode === 1 ? "hold" : mode === 2 ? "toggle" : count > 1 ? "repeat" : "once";
  return { mode: kind, count: Math.max(1, count), gapMs: kind === "once" ? 0 : lastDelay };
}

function macroOf(record: Uint8Array, group: string): SwarmMacro {
  const mode = field(record, MODE_AT, 2);
  const count = field(record, COUNT_AT, 2);
  inRecord(record, NAME_AT + NAME_BYTES);
  const name = decodeLatin1(record.subarray(NAME_AT, NAME_AT + NAME_BYTES));
  const events = field(record, EVENT_COUNT_AT, 2);
  inRecord(record, EVENTS_AT + events * EVENT_BYTES);
  const steps: StepBody[] = [];
  let lastDelay = 0;
  for (let i = 0; i < events; i++) {
    const at = EVENTS_AT + i * EVENT_BYTES;
    steps.push(eventStep(record[at]!, record[at + 1]!));
    lastDelay = field(record, at + 4, 4);
    if (lastDelay > 0 && i < events - 1) steps.push({ t: "delay", ms: lastDelay });
  }
  return {
    name: name || SWARM_DEFAULT_NAME,
    group: group || SWARM_DEFAULT_GROUP,
    steps,
    playback: playbackOf(mode, count, lastDelay),
  };
}

function parse(bytes: Uint8Array): Result<SwarmFile> {
  if (String.fromCharCode(...bytes.subarray(0, MAGIC.length)) !== MAGIC) return err("not a Swarm macro file");
  const cursor = new Cursor(bytes.subarray(MAGIC.length));
  const groups = cursor.u32();
  const macros: SwarmMacro[] = [];
  // Every group and record consumes bytes, so hostile counts end at the file's end.
  for (let g = 0; g < groups; g++) {
    const group = cursor.text();
    const records = cursor.u32();
    for (let r = 0; r < records; r++) macros.push(macroOf(cursor.take(cursor.u32()), group));
  }
  return ok({ groups, macros });
}

/** The groups and macros of a Swarm II macro file, or why it cannot be read. */
export function readSwarmFile(bytes: Uint8Array): Result<SwarmFile> {
  if (bytes.length > SWARM_MAX_BYTES) return err("file too large");
  try {
    return parse(bytes);
  } catch (e) {
    if (e instanceof PastTheEnd) return err(e.message);
    throw e;
  }
}
