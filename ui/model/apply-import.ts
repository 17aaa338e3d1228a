import type { Bindings, Config, Macro } from "./types";
import { macroInUse } from "./uses";

export interface DeviceImportOptions {
  /**
   * A re-read asked for by the user or following a restore: library macros no binding
   * uses any more are kept. On the first import they are dropped.
   */
  reread?: boolean;
}

/**
 * Puts what was read from the mouse into the configuration: the bindings of profile
 * index i go to the profile in slot order position i, same-named library macros give way
 * to the imported ones, and the mouse's active profile becomes the active one.
 */
export function applyImport(
  cfg: Config, bindings: readonly Bindings[], macros: readonly Macro[], activeIndex: number | undefined,
  options: DeviceImportOptions = {},
): void {
  cfg.profiles.sort((a, b) => a.slot - b.slot);
  cfg.profiles.forEach((profile, i) => {
    const imported = bindings[i];
    if (imported) profile.bindings = structuredClone(imported);
  });
  const replaced = (m: Macro) => macros.some((n) => n.group === m.group && n.name === m.name);
  cfg.macros = cfg.macros.filter((m) => !replaced(m) && (options.reread === true || macroInUse(cfg, m.id)));
  cfg.macros.push(...structuredClone(macros));
  const active = cfg.profiles.find((p) => p.slot === (activeIndex ?? 0) + 1);
  if (active) cfg.activeProfileId = active.id;
  cfg.importedFromDevice = true;
}
