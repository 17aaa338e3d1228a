import { afterEach, expect, it, vi } from "vitest";
import { isKnown, setLang, t, tIfKnown } from "./lookup";

vi.mock("./dictionaries", () => ({
  en: { both: "Both {n}", onlyEnglish: "English only" },
  fr: { both: "Les deux {n}" },
}));

afterEach(() => setLang("en"));

it("falls back to English, then to the key itself", () => {
  setLang("fr");
  expect(t("both", { n: 1 })).toBe("Les deux 1");
  expect(t("onlyEnglish")).toBe("English only");
  expect(t("nowhere.at.all")).toBe("nowhere.at.all");
});

it("counts a key as known when English holds it", () => {
  expect([isKnown("onlyEnglish"), isKnown("nowhere"), isKnown("toString")]).toEqual([true, false, false]);
  setLang("fr");
  expect(tIfKnown("onlyEnglish")).toBe("English only");
});
