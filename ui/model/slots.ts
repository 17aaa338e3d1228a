import type { Config, Profile } from "./types";

/** The profiles in slot order, as every list shows them. */
export const profilesBySlot = (cfg: Config): Profile[] => [...cfg.profiles].sort((a, b) => a.slot - b.slot);
