// The library as the outliner lists it: macros kept by the filter, by group in order
// of first appearance, with the number of buttons that play each one.
import { BUTTONS } from "../../formats";
import { foldMatch } from "../../kit/fold";
import { LAYERS, type Config, type Macro } from "../../model";

export interface LibraryGroup {
  name: string;
  macros: Macro[];
  /** Folded groups hide their rows; every group is open while a filter is active. */
  folded: boolean;
}

export interface Library {
  groups: LibraryGroup[];
  /** Group headers are drawn only when there is more than one group. */
  headers: boolean;
  filtering: boolean;
}

export function libraryOf(macros: readonly Macro[], query: string, foldedGroups: readonly string[]): Library {
  const q = query.trim();
  const filtering = q !== "";
  const groups = new Map<string, LibraryGroup>();
  const folded = new Set(foldedGroups);
  for (const macro of macros) {
    if (filtering && !foldMatch(macro.name, q) && !foldMatch(macro.group, q)) continue;
    let group = groups.get(macro.group);
    if (!group) {
      group = { name: macro.group, macros: [], folded: !filtering && folded.has(macro.group) };
      groups.set(macro.group, group);
    }
    group.macros.push(macro);
  }
  const list = [...groups.values()];
  return { groups: list, headers: list.length > 1, filtering };
}

/** How many slots (profile, button, layer) play each macro, in one pass over the bindings. */
export function useCounts(cfg: Config): Map<string, number> {
  const counts = new Map<string, number>();
  for (const profile of cfg.profiles) {
    for (const { id } of BUTTONS) {
      for (const layer of LAYERS) {
        const action = profile.bindings[id][layer];
        if (action.kind === "macro") counts.set(action.macroId, (counts.get(action.macroId) ?? 0) + 1);
      }
    }
  }
  return counts;
}
