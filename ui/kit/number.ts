// Number entry shared by the slider box and the scrub field: what the user may type,
// and how a value is shown.
import { lang } from "../i18n";

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)$/;

/** A decimal number typed with a comma or a point, blanks ignored; null when it is none. */
export function parseDecimal(text: string): number | null {
  const plain = text.replace(/\s+/g, "").replace(",", ".");
  return DECIMAL.test(plain) ? Number(plain) : null;
}

export const clamp = (value: number, min: number, max: number): number => Math.min(max, Math.max(min, value));

/** How many decimals a step has (0.25 → 2). */
export function stepDecimals(step: number): number {
  const text = String(step);
  const point = text.indexOf(".");
  return point < 0 ? 0 : text.length - point - 1;
}

/** Rounds away binary noise (0.1 × 3 → 0.3). */
export const tidy = (value: number): number => Number(value.toFixed(10));

/** Clamped to [min, max] and snapped to the step grid counted from min. */
export function snapToStep(value: number, min: number, max: number, step: number): number {
  const v = clamp(value, min, max);
  if (!(step > 0)) return v;
  let snapped = min + Math.round((v - min) / step) * step;
  if (snapped > max) snapped -= step;
  return Number(snapped.toFixed(stepDecimals(step)));
}

/** The value with a fixed number of decimals and the language's decimal mark, never grouped. */
export function showDecimal(value: number, decimals: number): string {
  const text = value.toFixed(decimals);
  return lang() === "fr" ? text.replace(".", ",") : text;
}
