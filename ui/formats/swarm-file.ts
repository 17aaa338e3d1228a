// The macro list file of the maker's Swarm II program: groups of macro records.
// Counts and strings are big-endian (UTF-16 text), the fields inside a record are
// little-endian. A read past the end of the file refuses it.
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
  /** The file holds more macros than the reader was asked for: it stopped there. */
  more: boolean;
}

/** Thrown with the reason the file is refused; caught below only. */
class Refused extends Error {}

/** Reads anywhere in `bytes`, refusing any read past their end. */
class Reader {
  #at = 0;
  readonly #view: DataView;

  constructor(private readonly bytes: Uint8Array) {
    this.#view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  get at(): number {
    return this.#at;
  }

  /** Moving past the end is no read: only a read from there fails. */
  seek(at: number): void {
    this.#at = at;
  }

  bytesAt(at: number, length: number): Uint8Array {
    if (at + length > this.bytes.length) throw new Refused("file ends early");
    return this.bytes.subarray(at, at + length);
  }

  u16leAt(at: number): number {
    this.bytesAt(at, 2);
    return this.#view.getUint16(at, true);
  }

  u32leAt(at: number): number {
    this.bytesAt(at, 4);
    return this.#view.getUint32(at, true);
  }

  take(length: number): Uint8Array {
    const part = this.bytesAt(this.#at, length);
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

function eventStep(code: number, action: number): StepBody {
  const down = action === PRESS;
  const button = mouseButtonOfCode(code);
  return button ? { t: "mouse", button, down } : { t: "key", code: keyName(code), down };
}

function playbackOf(mode: number, count: number, lastDelay: number): SwarmMacro["playback"] {
  const kind = mode === 1 ? "hold" : mode === 2 ? "toggle" : count > 1 ? "repeat" : "once";
  return { mode: kind, count: Math.max(1, count), gapMs: kind === "once" ? 0 : lastDelay };
}

/**
 * Records may overlap (a declared length shorter than the fields), so what a file can
 * produce is capped by its size: no more macros than records of bare fields, no more
 * events than 8-byte events, would fill it.
 */
interface Budget {
  macros: number;
  events: number;
}

function spend(budget: Budget, macros: number, events: number): void {
  budget.macros -= macros;
  budget.events -= events;
  if (budget.macros < 0 || budget.events < 0) throw new Refused("more macros or events than the file can hold");
}

/** Fields are read from the record's first byte on, whatever length it declares. */
function macroAt(file: Reader, start: number, group: string, budget: Budget): SwarmMacro {
  const mode = file.u16leAt(start + MODE_AT);
  const count = file.u16leAt(start + COUNT_AT);
  const name = decodeLatin1(file.bytesAt(start + NAME_AT, NAME_BYTES));
  const events = file.u16leAt(start + EVENT_COUNT_AT);
  spend(budget, 1, events);
  const steps: StepBody[] = [];
  let lastDelay = 0;
  for (let i = 0; i < events; i++) {
    const at = start + EVENTS_AT + i * EVENT_BYTES;
    const [code, action] = file.bytesAt(at, 2);
    steps.push(eventStep(code!, action!));
    lastDelay = file.u32leAt(at + 4);
    if (lastDelay > 0 && i < events - 1) steps.push({ t: "delay", ms: lastDelay });
  }
  return {
    name: name || SWARM_DEFAULT_NAME,
    group: group || SWARM_DEFAULT_GROUP,
    steps,
    playback: playbackOf(mode, count, lastDelay),
  };
}

function parse(bytes: Uint8Array, maxMacros: number): Result<SwarmFile> {
  if (String.fromCharCode(...bytes.subarray(0, MAGIC.length)) !== MAGIC) return err("not a Swarm macro file");
  const file = new Reader(bytes);
  file.seek(MAGIC.length);
  const budget: Budget = { macros: Math.floor(bytes.length / EVENTS_AT), events: Math.floor(bytes.length / EVENT_BYTES) };
  const groups = file.u32();
  const macros: SwarmMacro[] = [];
  // Every group and record length takes bytes from the cursor, so hostile counts end at the file's end.
  for (let g = 0; g < groups; g++) {
    const group = file.text();
    const records = file.u32();
    for (let r = 0; r < records; r++) {
      if (macros.length === maxMacros) return ok({ groups, macros, more: true });
      const length = file.u32();
      const start = file.at;
      macros.push(macroAt(file, start, group, budget));
      file.seek(start + length);
    }
  }
  return ok({ groups, macros, more: false });
}

/**
 * The groups and macros of a Swarm II macro file, or why it cannot be read. At most
 * `maxMacros` are read: the work stays proportional to what a caller can keep.
 */
export function readSwarmFile(bytes: Uint8Array, maxMacros = Infinity): Result<SwarmFile> {
  if (bytes.length > SWARM_MAX_BYTES) return err("file too large");
  try {
    return parse(bytes, maxMacros);
  } catch (e) {
    if (e instanceof Refused) return err(e.message);
    throw e;
  }
}
