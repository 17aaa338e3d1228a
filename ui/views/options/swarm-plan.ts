// Which macros of a Swarm II file join the library: those whose group and name are not
// both those of a library macro already, with fresh ids, in file order.
import type { SwarmFile } from "../../formats";
import { formatNumber, t } from "../../i18n";
import { MACRO_LIBRARY_MAX, newId, withStepIds, type Macro } from "../../model";
import { err, ok, type Result } from "../../shared/result";

export interface SwarmPlan {
  added: Macro[];
  skipped: number;
}

const identity = (m: { group: string; name: string }) => JSON.stringify([m.group, m.name]);

/** The macros to add, or, when they would take the library past its bound, why none are. */
export function planSwarmImport(library: readonly Macro[], read: SwarmFile): Result<SwarmPlan> {
  const present = new Set(library.map(identity));
  const fresh = read.macros.filter((m) => !present.has(identity(m)));
  if (read.more || library.length + fresh.length > MACRO_LIBRARY_MAX) {
    return err(t("imp.tooMany", { max: formatNumber(MACRO_LIBRARY_MAX) }));
  }
  return ok({
    added: fresh.map((m) => ({
      id: newId("m"),
      name: m.name,
      group: m.group,
      steps: withStepIds(m.steps),
      playback: { ...m.playback },
      runOn: "device",
    })),
    skipped: read.macros.length - fresh.length,
  });
}
