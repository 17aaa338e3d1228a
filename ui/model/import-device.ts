import { BUTTONS, entryIndex, type Entry } from "../formats";
import { decodeEntry, decodeMacro, type DecodedMacro } from "./decode";
import { factoryBindings, PROFILE_SLOTS } from "./defaults";
import type { Bindings, Macro } from "./types";
import { LAYERS } from "./uses";

export interface DeviceImport {
  /** By profile index 0 to 4. */
  bindings: Bindings[];
  /** The macros the bindings play, each once. */
  macros: Macro[];
}

/** Reads one macro slot of the mouse; nothing for an empty slot. */
export type ReadMacroSlot = (profileIndex: number, slot: number) => Promise<ArrayLike<number> | null | undefined>;

/** Structs with the same stored name, group and steps are one macro; unnamed ones never merge. */
function sameMacroKey(struct: DecodedMacro): string | null {
  if (struct.name === "" || struct.group === "") return null;
  return JSON.stringify([struct.name, struct.group, struct.steps.map(({ id: _id, ...body }) => body)]);
}

/**
 * The mouse's setup as bindings and macros, from its five tables' entries (by profile
 * index) and the macro slots their macro entries point to.
 */
export async function importDevice(tables: readonly (readonly Entry[])[], readSlot: ReadMacroSlot): Promise<DeviceImport> {
  const macros: Macro[] = [];
  const merged = new Map<string, string>();
  const bindings: Bindings[] = [];
  for (let profileIndex = 0; profileIndex < PROFILE_SLOTS; profileIndex++) {
    const profile = factoryBindings();
    for (const { id } of BUTTONS) {
      for (const layer of LAYERS) {
        const slot = entryIndex(id, layer);
        const entry = tables[profileIndex]?.[slot];
        if (!entry) continue;
        const bytes = entry[3] === 7 ? await readSlot(profileIndex, slot) : null;
        const struct = bytes ? decodeMacro(bytes) : null;
        const { action, macro } = decodeEntry(entry, struct);
        const key = struct && sameMacroKey(struct);
        const earlier = key ? merged.get(key) : undefined;
        if (macro && earlier) {
          profile[id][layer] = { kind: "macro", macroId: earlier };
          continue;
        }
        profile[id][layer] = action;
        if (macro) macros.push(macro);
        if (macro && key) merged.set(key, macro.id);
      }
    }
    bindings.push(profile);
  }
  return { bindings, macros };
}
