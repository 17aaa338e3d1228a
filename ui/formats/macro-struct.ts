import { err, ok, type Result } from "../shared/result";
import { byteAt, checksum16, putBytes, putU16, u16At, type Bytes } from "./bytes";
import { decodeLatin1, encodeLatin1 } from "./latin1";
import { decodeStream, type DecodedStream } from "./macro-stream";

export const MACRO_STRUCT_KIND = 8;
export const MACRO_STRUCT_SIZE = 1043;
/** Room for the event stream inside a struct. */
export const MACRO_AREA_SIZE = 960;

const GROUP_AT = 5;
const GROUP_SIZE = 40;
const NAME_AT = 45;
const NAME_SIZE = 32;
const LOOP_AT = 77;
const REPEAT_AT = 79;
const STREAM_AT = 81;
const CHECKSUM_AT = MACRO_STRUCT_SIZE - 2;

export const MACRO_GROUP_MAX_CHARS = GROUP_SIZE - 1;
export const MACRO_NAME_MAX_CHARS = NAME_SIZE - 1;

/** Playback byte of the macro's button entry: 0 counted, 1 while held, 2 toggled. */
export type PlaybackMode = 0 | 1 | 2;

export interface MacroStructFields {
  profileIndex: number;
  /** The button-table entry index the macro is bound to, 0 to 29. */
  slot: number;
  group: string;
  name: string;
  mode: PlaybackMode;
  /** Passes of a counted macro; not stored for looping ones. */
  repeatCount: number;
  stream: readonly number[];
}

export function buildMacroStruct(fields: MacroStructFields): Result<Bytes> {
  const { stream } = fields;
  if (stream.length > MACRO_AREA_SIZE) {
    return err("macro too long: " + stream.length + " > " + MACRO_AREA_SIZE + " bytes");
  }
  const struct: Bytes = new Array<number>(MACRO_STRUCT_SIZE).fill(0);
  struct[0] = MACRO_STRUCT_KIND;
  putU16(struct, 1, MACRO_STRUCT_SIZE);
  struct[3] = fields.profileIndex & 0xff;
  struct[4] = fields.slot & 0xff;
  putBytes(struct, GROUP_AT, encodeLatin1(fields.group, MACRO_GROUP_MAX_CHARS));
  putBytes(struct, NAME_AT, encodeLatin1(fields.name, MACRO_NAME_MAX_CHARS));
  if (fields.mode === 0) putU16(struct, REPEAT_AT, repeatField(fields.repeatCount));
  else struct[LOOP_AT] = 1;
  putBytes(struct, STREAM_AT, stream);
  putU16(struct, CHECKSUM_AT, checksum16(struct, CHECKSUM_AT));
  return ok(struct);
}

function repeatField(count: number): number {
  return Number.isFinite(count) ? Math.min(Math.max(Math.floor(count), 0), 0xffff) : 0;
}

export interface DecodedMacroStruct {
  profileIndex: number;
  slot: number;
  group: string;
  name: string;
  /** Played while held or toggled rather than counted. */
  loop: boolean;
  repeatCount: number;
  stream: DecodedStream;
}

/** Reads a struct without checking its checksum; missing bytes read as 0. */
export function decodeMacroStruct(bytes: ArrayLike<number>): DecodedMacroStruct {
  const field = (at: number, size: number) => Array.from({ length: size }, (_, i) => byteAt(bytes, at + i));
  return {
    profileIndex: byteAt(bytes, 3),
    slot: byteAt(bytes, 4),
    group: decodeLatin1(field(GROUP_AT, GROUP_SIZE)),
    name: decodeLatin1(field(NAME_AT, NAME_SIZE)),
    loop: byteAt(bytes, LOOP_AT) !== 0,
    repeatCount: u16At(bytes, REPEAT_AT),
    stream: decodeStream(field(STREAM_AT, MACRO_AREA_SIZE)),
  };
}
