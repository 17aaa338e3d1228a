import { afterEach, describe, expect, it, vi } from "vitest";
import type { ButtonId } from "../formats";
import type { TextKey } from "./dictionaries";
import { fnLabel, lang, onLangChange, setLang, t, usePlatform } from "./lookup";

afterEach(() => {
  setLang("en");
  usePlatform(null);
});

describe("t", () => {
  it("quotes the search query in each language's manner", () => {
    expect(t("ol.noMatch", { q: "x" })).toContain("“x”");
    setLang("fr");
    expect(t("ol.noMatch", { q: "x" })).toContain("« x »");
  });

  it.each([
    ["a doubled placeholder is filled twice", "{a}-{a}", { a: 1 }, "1-1"],
    ["placeholders without a value stay", "{a} {b}", { a: "x" }, "x {b}"],
    ["numbers are plain, not localised", "{n}", { n: 1234.5 }, "1234.5"],
    ["replacement patterns in values are literal", "{a}", { a: "$&$'" }, "$&$'"],
    ["filled-in text is not filled again", "{a}{b}", { a: "{b}", b: "B" }, "{b}B"],
    ["inherited names are not values", "{constructor}", {}, "{constructor}"],
  ])("%s", (_, text, vars, expected) => {
    // An unknown key is its own text, which makes it a convenient template here.
    expect(t(text as TextKey, vars)).toBe(expected);
  });

  it("takes catalogue keys only, composed ones from typed parts too", () => {
    const button: ButtonId = "left";
    expect(t(`btn.${button}`)).toBe("Left button");
    // @ts-expect-error a misspelt key does not compile
    expect(t("btn.lefft")).toBe("btn.lefft");
    // @ts-expect-error nor does a composed key with a misspelt prefix
    expect(t(`bnt.${button}`)).toBe("bnt.left");
  });

  it("keeps the key's own text when no values are given", () => {
    expect(t("prof.moved")).toBe("{exe} moved from “{from}”");
  });
});

describe("fnLabel", () => {
  it("labels function ids, unknown ones as such", () => {
    expect(fnLabel("dpi.up")).toBe("DPI up");
    expect(fnLabel("nope")).toBe("Unknown function");
    setLang("fr");
    expect(fnLabel("dpi.down")).toBe("DPI −");
    expect(fnLabel("nope")).toBe("Fonction inconnue");
  });
});

describe("language changes", () => {
  it("calls listeners in order after a real change only, until unsubscribed", () => {
    const seen: string[] = [];
    const offA = onLangChange((l) => seen.push("a:" + l + ":" + lang()));
    const offB = onLangChange((l) => seen.push("b:" + l));
    setLang("en");
    setLang("fr");
    offA();
    setLang("en");
    offB();
    expect(seen).toEqual(["a:fr:fr", "b:fr", "b:en"]);
  });

  it("keeps calling listeners after one throws", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const seen: string[] = [];
    const offs = [
      onLangChange(() => {
        throw new Error("boom");
      }),
      onLangChange((l) => seen.push(l)),
    ];
    setLang("fr");
    offs.forEach((off) => off());
    expect(seen).toEqual(["fr"]);
    expect(error).toHaveBeenCalledOnce();
    error.mockRestore();
  });
});

describe("platform wording", () => {
  it.each([
    [null, "en", "Start with Windows"],
    ["windows", "en", "Start with Windows"],
    ["linux", "en", "Start with the session"],
    ["linux", "fr", "Lancer avec la session"],
  ] as const)("on %s in %s", (platform, l, expected) => {
    usePlatform(platform);
    setLang(l);
    expect(t("opt.autostart")).toBe(expected);
  });
});
