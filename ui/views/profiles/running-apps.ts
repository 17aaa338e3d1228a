// The programs the "Running apps…" menu offers for a profile.
import type { RunningProcess } from "../../access";
import { normalizeAppName } from "../../model";

export const RUNNING_MENU_LIMIT = 40;

/**
 * Each running program once, by its normalised name, without those the profile lists
 * already, in plain character-code order; names of other profiles stay (choosing one moves it).
 */
export function runningAppChoices(processes: readonly RunningProcess[], own: readonly string[]): string[] {
  const names = new Set(processes.map((p) => normalizeAppName(p.exe)));
  for (const name of own) names.delete(name);
  names.delete("");
  // The default sort compares UTF-16 code units: no locale rules.
  return [...names].sort().slice(0, RUNNING_MENU_LIMIT);
}
