import type { RunningProcess } from "../access";
import { normalizeAppName, type Config } from "../model";

export { normalizeAppName };

/** The profile the running programs call for, and the program that chose it (none for the default). */
export interface Decision {
  profileId: string;
  exe: string | null;
}

/** The id of the first profile listing the program, or null. */
export function profileOfApp(cfg: Config, name: string): string | null {
  const app = normalizeAppName(name);
  return cfg.profiles.find((p) => p.apps.includes(app))?.id ?? null;
}

/** The most recently started listed program wins; equal starts keep the first met; none gives the default. */
export function decide(cfg: Config, processes: readonly RunningProcess[]): Decision {
  let best: (Decision & { startedAt: number }) | null = null;
  for (const { exe, startedAt } of processes) {
    const profileId = profileOfApp(cfg, exe);
    if (profileId !== null && (best === null || startedAt > best.startedAt)) {
      best = { profileId, exe: normalizeAppName(exe), startedAt };
    }
  }
  return best ? { profileId: best.profileId, exe: best.exe } : { profileId: cfg.autoSwitch.defaultProfileId, exe: null };
}

/** Two decisions with the same key are the same choice: only a new key is acted on. */
export function decisionKey(decision: Decision): string {
  return decision.profileId + "|" + (decision.exe ?? "");
}
