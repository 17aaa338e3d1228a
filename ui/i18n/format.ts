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

/** Time of day with two-digit hours, minutes and seconds. */
export function formatTime(at: Date | number): string {
  return new Date(at).toLocaleTimeString(locale(), {
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
  });
}

/** Date and time in the locale's default form. */
export function formatDateTime(at: Date | number): string {
  return new Date(at).toLocaleString(locale());
}
