import {
  buildButtonTable, buildMacroStruct, DISABLED_ENTRY, EASYSHIFT_ENTRY, encodeStream, ENTRY_COUNT, keyEntry, keyUsage,
  macroEntry, mouseButtonCode, mouseFunctionEntry, toHex, type Entry, type MouseButton, type PlaybackMode,
} from "../formats";

// What the simulated mouse holds out of the box: a plausible mix of clicks, keys, an
// undecoded entry, Easy-Shift and three macros on profile 0.

export const PROFILE_COUNT = 5;
export const FACTORY_GROUP = "MY MACROS";

/** The simulated mouse: tables by profile index, macro structs by "profile:slot", as hex text. */
export interface SimRecord {
  active: number;
  tables: string[];
  slots: Record<string, string>;
}

const key = (name: string): Entry => keyEntry(keyUsage(name)!);

const SHARED: ReadonlyArray<[number, Entry]> = [
  [0, mouseFunctionEntry(0x01)],
  [1, mouseFunctionEntry(0x02)],
  [2, mouseFunctionEntry(0x03)],
  [3, mouseFunctionEntry(0x09)],
  [4, mouseFunctionEntry(0x0a)],
  [5, key("Digit1")],
  [6, key("Digit3")],
  [7, [0x00, 0x00, 0x01, 0x02]],
  [8, key("PrintScreen")],
  [11, mouseFunctionEntry(0x07)],
  [12, mouseFunctionEntry(0x08)],
  [13, EASYSHIFT_ENTRY],
];

const PROFILE_0_ONLY: ReadonlyArray<[number, Entry]> = [
  [9, key("KeyZ")],
  [10, key("KeyC")],
  [14, key("Delete")],
  [15, macroEntry(1)],
  [16, macroEntry(1)],
  [24, macroEntry(0)],
];

interface FactoryMacro {
  slot: number;
  name: string;
  mode: PlaybackMode;
  repeatCount: number;
  button: MouseButton;
  holdMs: number;
}

const MACROS: readonly FactoryMacro[] = [
  { slot: 15, name: "FireLeftClick", mode: 1, repeatCount: 0, button: "left", holdMs: 30 },
  { slot: 16, name: "FireRightClick", mode: 1, repeatCount: 0, button: "right", holdMs: 107 },
  { slot: 24, name: "Coup a Coup", mode: 0, repeatCount: 1, button: "left", holdMs: 60 },
];

function factoryTable(profileIndex: number): string {
  const entries: Entry[] = Array.from({ length: ENTRY_COUNT }, () => DISABLED_ENTRY);
  for (const [i, entry] of profileIndex === 0 ? [...SHARED, ...PROFILE_0_ONLY] : SHARED) entries[i] = entry;
  const table = buildButtonTable(profileIndex, entries);
  if (!table.ok) throw new Error(table.error);
  return toHex(table.value);
}

function factoryStruct(m: FactoryMacro): string {
  const code = mouseButtonCode(m.button)!;
  const stream = encodeStream([
    { code, release: false, waitAfterMs: m.holdMs },
    { code, release: true, waitAfterMs: 0 },
  ]);
  const struct = buildMacroStruct({
    profileIndex: 0, slot: m.slot, group: FACTORY_GROUP, name: m.name, mode: m.mode, repeatCount: m.repeatCount, stream,
  });
  if (!struct.ok) throw new Error(struct.error);
  return toHex(struct.value);
}

export function factoryRecord(): SimRecord {
  return {
    active: 0,
    tables: Array.from({ length: PROFILE_COUNT }, (_, i) => factoryTable(i)),
    slots: Object.fromEntries(MACROS.map((m) => ["0:" + m.slot, factoryStruct(m)])),
  };
}
