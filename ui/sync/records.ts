import { fromHex, type Bytes } from "../formats";
import { PROFILE_SLOTS } from "../model";
import { isObject } from "../shared/is-object";
import { err, ok, type Result } from "../shared/result";
import { BACKUP_UNREADABLE, NO_BACKUP } from "./failure-text";

// The state records the engine keeps through the host: what the mouse holds, the setup
// it had before Quillspark first wrote to it, and a re-read still to run.

export const WRITTEN_KEY = "written";
export const BACKUP_KEY = "mouseBackup";
/** True from a re-read's request until it has run, so a restart still runs it. */
export const REREAD_KEY = "rereadAsked";
/** Set by the host when it kept an unreadable state file aside: {keptAs: its name}. */
export const STATE_KEPT_KEY = "stateKeptAside";

/** Hex text of each record the mouse holds, by "t:<profile>" and "m:<profile>:<slot>". */
export type WrittenRecord = Record<string, string>;

export const tableKey = (profile: number) => "t:" + profile;
export const macroKey = (profile: number, slot: number) => "m:" + profile + ":" + slot;

export interface Backup {
  date: string;
  /** Table hex texts by profile index 0 to 4. */
  tables: string[];
  /** Macro struct hex texts by "<profile>:<slot>". */
  slots: Record<string, string>;
  /** Taken after the state file holding the first backup was kept aside unreadable: not the mouse's original setup. */
  afterLoss?: { keptAs: string };
}

const isTextMap = (value: unknown): value is Record<string, string> =>
  isObject(value) && Object.values(value).every((v) => typeof v === "string");

/** A stored written record; anything else counts as empty (everything is then rewritten). */
export function writtenRecordOf(stored: unknown): WrittenRecord {
  return isTextMap(stored) ? { ...stored } : {};
}

/** The five table texts in profile order, or null while one is missing. */
function tablesOf(written: WrittenRecord): string[] | null {
  const tables = Array.from({ length: PROFILE_SLOTS }, (_, i) => written[tableKey(i)]);
  return tables.every((t): t is string => t !== undefined) ? tables : null;
}

/** The host's note of a state file it kept aside, or null. */
export function keptStateOf(stored: unknown): { keptAs: string } | null {
  return isObject(stored) && typeof stored.keptAs === "string" ? { keptAs: stored.keptAs } : null;
}

export function backupOf(written: WrittenRecord, at: number): Backup | null {
  const tables = tablesOf(written);
  if (!tables) return null;
  const slots = Object.fromEntries(
    Object.entries(written).filter(([key]) => key.startsWith("m:")).map(([key, hex]) => [key.slice(2), hex]),
  );
  return { date: new Date(at).toISOString(), tables, slots };
}

export interface RestoreWrite {
  profile: number;
  slot?: number;
  bytes: Bytes;
  hex: string;
}

export interface RestorePlan {
  slots: RestoreWrite[];
  tables: RestoreWrite[];
}

function write(hex: unknown, profile: number, slot?: number): RestoreWrite | null {
  if (typeof hex !== "string") return null;
  const bytes = fromHex(hex);
  if (!bytes.ok || bytes.value.length === 0) return null;
  return { profile, ...(slot === undefined ? {} : { slot }), bytes: bytes.value, hex };
}

function slotWrite(key: string, hex: unknown): RestoreWrite | null {
  const match = /^(\d+):(\d+)$/.exec(key);
  return match ? write(hex, Number(match[1]), Number(match[2])) : null;
}

/** The writes that put a stored backup back, checked whole before anything is written. */
export function restorePlanOf(stored: unknown): Result<RestorePlan> {
  if (stored === null || stored === undefined) return err(NO_BACKUP);
  const b = stored as Partial<Backup>;
  if (!Array.isArray(b.tables) || b.tables.length !== PROFILE_SLOTS || !isTextMap(b.slots)) return err(BACKUP_UNREADABLE);
  const slots = Object.entries(b.slots).map(([key, hex]) => slotWrite(key, hex));
  const tables = b.tables.map((hex, profile) => write(hex, profile));
  const complete = <T>(list: (T | null)[]): list is T[] => list.every((w) => w !== null);
  return complete(slots) && complete(tables) ? ok({ slots, tables }) : err(BACKUP_UNREADABLE);
}
