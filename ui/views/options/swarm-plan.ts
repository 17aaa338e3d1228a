// Which macros of a Swarm II file join the library: those whose group and name are not
// both those of a library macro already, with fresh ids, in file order.
import type { SwarmMacro } from "../../formats";
import { newId, withStepIds, type Macro } from "../../model";

export interface SwarmPlan {
  added: Macro[];
  skipped: number;
}

const identity = (m: { group: string; name: string }) => JSON.stringify([m.group, m.name]);

export function planSwarmImport(library: readonly Macro[], read: readonly SwarmMacro[]): SwarmPlan {
  const present = new Set(library.map(identity));
  const fresh = read.filter((m) => !present.has(identity(m)));
  return {
    added: fresh.map((m) => ({
      id: newId("m"),
      name: m.name,
      group: m.group,
      steps: withStepIds(m.steps),
      playback: { ...m.playback },
      runOn: "device",
    })),
    skipped: read.length - fresh.length,
  };
}
