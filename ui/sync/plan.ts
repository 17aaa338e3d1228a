import { parseButtonTable, toHex, type Bytes, type Entry } from "../formats";
import { compileAll, type Config, type KnownEntries } from "../model";
import { macroKey, tableKey, type WrittenRecord } from "./records";

export interface WriteJob {
  kind: "macro" | "table";
  profile: number;
  /** Macro slot, for macro jobs. */
  key?: number;
  bytes: Bytes;
  hex: string;
  /** Where the written record keeps it. */
  recordKey: string;
}

export interface SyncPlan {
  /** Macro structs first, then tables, each in the order found. */
  jobs: WriteJob[];
  kept: number;
  /** Some profile has no table: a kept slot needs an entry of the mouse not read yet. */
  blocked: boolean;
}

export type KnownLookup = (profileIndex: number) => KnownEntries;

/** What differs between the compiled configuration and what the mouse holds. */
export function planSync(cfg: Config, known: KnownLookup, written: WrittenRecord): SyncPlan {
  const macros: WriteJob[] = [];
  const tables: WriteJob[] = [];
  let kept = 0;
  let blocked = false;
  for (const { profileIndex: profile, compiled } of compileAll(cfg, known)) {
    kept += compiled.kept;
    compiled.slots.forEach((slot, key) => {
      if (slot.kind !== "macro") return;
      const hex = toHex(slot.struct);
      const recordKey = macroKey(profile, key);
      if (written[recordKey] !== hex) macros.push({ kind: "macro", profile, key, bytes: slot.struct, hex, recordKey });
    });
    if (!compiled.table) {
      blocked = true;
      continue;
    }
    const hex = toHex(compiled.table);
    const recordKey = tableKey(profile);
    if (written[recordKey] !== hex) tables.push({ kind: "table", profile, bytes: compiled.table, hex, recordKey });
  }
  return { jobs: [...macros, ...tables], kept, blocked };
}

export interface EntryDifference {
  index: number;
  ours: Entry;
  mouse: Entry;
}

/** Entries whose four bytes differ between two tables. */
export function entryDifferences(ours: ArrayLike<number>, mouse: ArrayLike<number>): EntryDifference[] {
  const a = parseButtonTable(ours).entries;
  const b = parseButtonTable(mouse).entries;
  return a.flatMap((entry, index) =>
    toHex(entry) === toHex(b[index]!) ? [] : [{ index, ours: entry, mouse: b[index]! }],
  );
}
