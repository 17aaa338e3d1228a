import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { setLang } from "../i18n";
import { normalizeConfig } from "./normalize";

// The configuration the UI saves at a first start with nothing stored, kept in
// tests/golden/config.json: the host's tests read the same file, so neither side can
// change what it writes or reads without the other noticing.
// `UPDATE_GOLDEN=1 npx vitest run ui/model/golden-config.test.ts` rewrites it.
const GOLDEN = fileURLToPath(new URL("../../tests/golden/config.json", import.meta.url));

beforeEach(() => {
  // Ids are random and carry the time: a seeded sequence and a fixed clock make them repeatable.
  let seed = 21;
  vi.spyOn(Math, "random").mockImplementation(() => {
    seed = (seed * 16807) % 2147483647;
    return seed / 2147483647;
  });
  vi.useFakeTimers({ now: new Date("2026-01-01T00:00:00Z") });
  setLang("en");
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it("the default configuration matches tests/golden/config.json", () => {
  const saved = normalizeConfig(null);
  if (process.env.UPDATE_GOLDEN === "1" || !existsSync(GOLDEN)) {
    writeFileSync(GOLDEN, JSON.stringify(saved, null, 2) + "\n");
  }
  expect(saved).toEqual(JSON.parse(readFileSync(GOLDEN, "utf8")));
});
