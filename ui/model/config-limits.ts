// How large and how deep a configuration may be wherever it travels: the host's files,
// the link between its processes, an import, an export. The host refuses to save or to
// load one beyond them, so nothing beyond them may replace the configuration.
import { err, ok, type Result } from "../shared/result";

/** Bytes of the configuration in its file's text form (UTF-8, indented by two spaces). */
export const CONFIG_MAX_BYTES = 8 * 1024 * 1024;
/** Levels of arrays and objects, the outermost counting as one. */
export const CONFIG_MAX_DEPTH = 64;

export type ConfigLimitProblem = "too large" | "nested too deeply";

/** Whether `value` holds more than `maxDepth` levels; walks no further than that. */
export function deeperThan(value: unknown, maxDepth: number): boolean {
  const pending: Array<[unknown, number]> = [[value, 0]];
  for (let next = pending.pop(); next; next = pending.pop()) {
    const [item, depth] = next;
    if (typeof item !== "object" || item === null) continue;
    if (depth >= maxDepth) return true;
    for (const member of Object.values(item)) pending.push([member, depth + 1]);
  }
  return false;
}

/** Bytes of `value` in the host's file text form. */
export const fileTextBytes = (value: unknown): number => new TextEncoder().encode(JSON.stringify(value, null, 2)).length;

/** `value` when the host can save it and read it back, else why not. */
export function withinConfigLimits<T>(value: T): Result<T> {
  if (deeperThan(value, CONFIG_MAX_DEPTH)) return err<T>("nested too deeply" satisfies ConfigLimitProblem);
  if (fileTextBytes(value) > CONFIG_MAX_BYTES) return err<T>("too large" satisfies ConfigLimitProblem);
  return ok(value);
}
