// Numbers and times written the way the current language writes them.
import { lang } from "./lookup";

export const locale = (): "fr-FR" | "en-US" => (lang() === "fr" ? "fr-FR" : "en-US");

// Making a formatter is slow next to using one, and views format at every render: each
// is made once per locale (and variant) and kept.
const numberFormats = new Map<string, Intl.NumberFormat>();
const timeFormats = new Map<string, Intl.DateTimeFormat>();

function kept<F>(formats: Map<string, F>, variant: string, make: (loc: string) => F): F {
  const key = locale() + " " + variant;
  let format = formats.get(key);
  if (format === undefined) {
    format = make(locale());
    formats.set(key, format);
  }
  return format;
}

/** `value` with exactly `digits` fraction digits, grouped in the locale's manner. */
export function formatNumber(value: number, digits = 0): string {
  const format = kept(numberFormats, String(digits), (loc) =>
    new Intl.NumberFormat(loc, { minimumFractionDigits: digits, maximumFractionDigits: digits }),
  );
  return format.format(value);
}

/** Time of day with two-digit hours, minutes and seconds. */
export function formatTime(at: Date | number): string {
  const format = kept(timeFormats, "", (loc) =>
    new Intl.DateTimeFormat(loc, { hour: "2-digit", minute: "2-digit", second: "2-digit" }),
  );
  return format.format(at);
}

/** Date and time in the locale's default form. */
export function formatDateTime(at: Date | number): string {
  return new Date(at).toLocaleString(locale());
}
