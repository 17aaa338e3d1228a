// Versions compare on their first three dot-separated parts, each read from its
// leading digits: "3-beta" counts as 3, a part without a leading digit as 0, and
// anything after the third part is ignored.

function leadingNumber(part: string | undefined): number {
  const digits = /^\d+/.exec(part ?? "");
  return digits ? Number.parseInt(digits[0], 10) : 0;
}

function versionParts(version: string): number[] {
  const parts = version.split(".");
  return [0, 1, 2].map((i) => leadingNumber(parts[i]));
}

/** True when `offered` is a later version than `current`. */
export function isNewerVersion(offered: string, current: string): boolean {
  const a = versionParts(offered);
  const b = versionParts(current);
  for (let i = 0; i < 3; i++) {
    const x = a[i] ?? 0;
    const y = b[i] ?? 0;
    if (x !== y) return x > y;
  }
  return false;
}
