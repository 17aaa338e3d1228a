import factory from "../../tests/golden/sim-factory.json";

// What the simulated mouse holds out of the box: a plausible mix of clicks, keys, an
// undecoded entry, Easy-Shift and three macros on profile 0. The host's emulator starts
// from the same file.

export const PROFILE_COUNT = 5;

/** The simulated mouse: tables by profile index, macro structs by "profile:slot", as hex text. */
export interface SimRecord {
  active: number;
  tables: string[];
  slots: Record<string, string>;
}

export function factoryRecord(): SimRecord {
  return structuredClone(factory);
}
