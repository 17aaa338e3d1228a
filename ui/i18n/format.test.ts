import { afterEach, expect, it } from "vitest";
import { formatDateTime, formatNumber, formatTime } from "./format";
import { setLang } from "./lookup";

afterEach(() => setLang("en"));

it.each([
  ["en", 1, "1,234.5"],
  ["fr", 1, "1\u202f234,5"],
  ["en", 0, "1,235"],
  ["fr", 2, "1\u202f234,50"],
] as const)("formats 1234.5 in %s with %i digit(s)", (l, digits, expected) => {
  setLang(l);
  expect(formatNumber(1234.5, digits)).toBe(expected);
});

it("rounds to whole numbers by default", () => {
  expect(formatNumber(2.6)).toBe("3");
});

it("writes times with two-digit fields", () => {
  const at = new Date(2024, 0, 2, 3, 4, 5);
  expect(formatTime(at)).toBe("03:04:05 AM");
  setLang("fr");
  expect(formatTime(at.getTime())).toBe("03:04:05");
  expect(formatDateTime(at)).toBe("02/01/2024 03:04:05");
});
