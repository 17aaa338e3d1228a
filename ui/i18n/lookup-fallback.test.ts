import { afterEach, expect, it, vi } from "vitest";
import type { TextKey } from "./dictionaries";
import { isKnown, setLang, t } from "./lookup";

vi.mock("./dictionaries", () => ({
  en: { both: "Both {n}", onlyEnglish: "English only" },
  fr: { both: "Les deux {n}" },
}));

afterEach(() => setLang("en"));

it("falls back to English, then to the key itself", () => {
  setLang("fr");
  // The keys of the stand-in dictionaries are no keys of the real ones.
  const key = (name: string) => name as TextKey;
  expect(t(key("both"), { n: 1 })).toBe("Les deux 1");
  expect(t(key("onlyEnglish"))).toBe("English only");
  expect(t(key("nowhere.at.all"))).toBe("nowhere.at.all");
});

it("counts a key as known when English holds it", () => {
  setLang("fr");
  expect([isKnown("onlyEnglish"), isKnown("nowhere"), isKnown("toString")]).toEqual([true, false, false]);
});
