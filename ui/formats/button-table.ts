import { err, ok, type Result } from "../shared/result";
import type { Entry } from "./action";
import { ENTRY_COUNT } from "./buttons";
import { byteAt, checksum16, putBytes, putU16, u16At, type Bytes } from "./bytes";
import { mouseFunctionByCode, type MouseFunctionId } from "./mouse-codes";

export const BUTTON_TABLE_KIND = 7;
export const BUTTON_TABLE_SIZE = 125;
const ENTRIES_AT = 3;
const CHECKSUM_AT = BUTTON_TABLE_SIZE - 2;

export const DISABLED_ENTRY: Entry = [0, 0, 0, 0];
export const EASYSHIFT_ENTRY: Entry = [0, 0, 1, 10];

export function mouseFunctionEntry(code: number): Entry {
  return [0, 0, code & 0xff, 1];
}

/** Taps one keyboard key, without modifier. */
export function keyEntry(usage: number): Entry {
  return [0, usage & 0xff, 0, 6];
}

/** Plays the macro struct of the entry's own slot: 0 counted, 1 while held, 2 toggled. */
export function macroEntry(mode: number): Entry {
  return [0, 1, mode & 0xff, 7];
}

export function buildButtonTable(profileIndex: number, entries: readonly Entry[]): Result<Bytes> {
  if (entries.length !== ENTRY_COUNT) return err("30 entries expected");
  const table: Bytes = new Array<number>(BUTTON_TABLE_SIZE).fill(0);
  table[0] = BUTTON_TABLE_KIND;
  table[1] = BUTTON_TABLE_SIZE;
  table[2] = profileIndex & 0xff;
  entries.forEach((entry, i) => putBytes(table, ENTRIES_AT + 4 * i, entry));
  putU16(table, CHECKSUM_AT, checksum16(table, CHECKSUM_AT));
  return ok(table);
}

export interface ParsedButtonTable {
  profileIndex: number;
  entries: Entry[];
  checksumOk: boolean;
}

/** Never rejects: a wrong checksum is only flagged, and missing bytes read as 0. */
export function parseButtonTable(bytes: ArrayLike<number>): ParsedButtonTable {
  const entries: Entry[] = [];
  for (let i = 0; i < ENTRY_COUNT; i++) {
    const at = ENTRIES_AT + 4 * i;
    entries.push([byteAt(bytes, at), byteAt(bytes, at + 1), byteAt(bytes, at + 2), byteAt(bytes, at + 3)]);
  }
  return {
    profileIndex: byteAt(bytes, 2),
    entries,
    checksumOk: bytes.length === BUTTON_TABLE_SIZE && u16At(bytes, CHECKSUM_AT) === checksum16(bytes, CHECKSUM_AT),
  };
}

export type EntryKind =
  | { kind: "disabled" }
  | { kind: "easyshift" }
  | { kind: "mouseFunction"; id: MouseFunctionId }
  | { kind: "key"; usage: number }
  | { kind: "macro"; mode: number }
  | { kind: "other" };

/**
 * What an entry read from the mouse does. A macro entry counts as one only when its
 * slot could be read; everything not recognised is kept byte for byte by the caller.
 */
export function entryKind(entry: Entry, macroSlotRead = false): EntryKind {
  const [b0, b1, b2, b3] = entry;
  if (b0 === 0 && b1 === 0 && b2 === 0 && b3 === 0) return { kind: "disabled" };
  if (b3 === 10) return { kind: "easyshift" };
  const mouseFunction = b3 === 1 ? mouseFunctionByCode(b2) : undefined;
  if (mouseFunction) return { kind: "mouseFunction", id: mouseFunction.id };
  if (b3 === 6 && b0 === 0 && b1 !== 0) return { kind: "key", usage: b1 };
  if (b3 === 7 && macroSlotRead) return { kind: "macro", mode: b2 };
  return { kind: "other" };
}
