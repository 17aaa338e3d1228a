// Numbers and times written the way the current language writes them.
import { lang } from "./lookup";

export const locale = (): "fr-FR" | "en-US" => (lang() === "fr" ? "fr-FR" : "en-US");

/** `value` with exactly `digits` fraction digits, grouped in the locale's manner. */
export function formatNumber(value: number, digits = 0): string {
  return new Intl.NumberFormat(locale(), {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
  }).format(value);
}

// Making a formatter is slow next to using one, and the status bar shows a time at every render.
const timeFormats = new Map<string, Intl.DateTimeFormat>();

/** Time of day with two-digit hours, minutes and seconds. */
export function formatTime(at: Date | number): string {
  const loc = locale();
  let format = timeFormats.get(loc);
  if (!format) {
    format = new Intl.DateTimeFormat(loc, { hour: "2-digit", minute: "2-digit", second: "2-digit" });
    timeFormats.set(loc, format);
  }
  return format.format(at);
}

/** Date and time in the locale's default form. */
export function formatDateTime(at: Date | number): string {
  return new Date(at).toLocaleString(locale());
}
