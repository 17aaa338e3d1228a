/** A program name as profiles list it: trimmed, without folder, lower case. */
export function normalizeAppName(name: string): string {
  const trimmed = name.trim();
  return trimmed.slice(Math.max(trimmed.lastIndexOf("\\"), trimmed.lastIndexOf("/")) + 1).toLowerCase();
}
