/** A JSON object: not null, not an array. The first check on any outside input read as a record. */
export function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
