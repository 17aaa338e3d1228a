import { BUTTONS, buildButtonTable, ENTRY_COUNT, entryIndex, type Bytes, type Entry } from "../formats";
import { compileBinding, type CompiledSlot } from "./compile-binding";
import type { Config, Profile } from "./types";
import { LAYERS } from "./uses";

export interface CompiledProfile {
  /** By entry index (= macro slot). */
  slots: CompiledSlot[];
  /** Slots the mouse keeps as they are. */
  kept: number;
  /** Null when a kept slot needs an entry of the mouse that is not known yet. */
  table: Bytes | null;
}

/** Mouse's last known 30 entries of a profile index, if any. */
export type KnownEntries = readonly Entry[] | null | undefined;

export function compileProfile(cfg: Config, profile: Profile, known: KnownEntries): CompiledProfile {
  const slots: CompiledSlot[] = new Array<CompiledSlot>(ENTRY_COUNT);
  for (const { id } of BUTTONS) {
    for (const layer of LAYERS) slots[entryIndex(id, layer)] = compileBinding(cfg, profile, id, layer);
  }
  const entries = slots.map((slot, i) => (slot.kind === "keep" ? known?.[i] : slot.entry));
  const kept = slots.filter((slot) => slot.kind === "keep").length;
  const complete = entries.every((entry): entry is Entry => entry !== undefined);
  const table = complete ? buildButtonTable(profile.slot - 1, entries) : null;
  return { slots, kept, table: table?.ok ? table.value : null };
}

export interface CompiledConfigProfile {
  profile: Profile;
  profileIndex: number;
  compiled: CompiledProfile;
}

/** Every profile in configuration order, with the known entries of its profile index. */
export function compileAll(cfg: Config, known: (profileIndex: number) => KnownEntries): CompiledConfigProfile[] {
  return cfg.profiles.map((profile) => {
    const profileIndex = profile.slot - 1;
    return { profile, profileIndex, compiled: compileProfile(cfg, profile, known(profileIndex)) };
  });
}
