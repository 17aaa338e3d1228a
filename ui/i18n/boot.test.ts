import { afterEach, describe, expect, it } from "vitest";
import { bootLanguage, LANG_STORAGE_KEY, startLang, type LangEnvironment } from "./boot";
import { lang, setLang, t, usePlatform } from "./lookup";

afterEach(() => {
  setLang("en");
  usePlatform(null);
});

describe("start-up language", () => {
  it.each([
    ["fr", "en-US", "fr"],
    ["en", "fr-FR", "en"],
    ["de", "fr-CA", "fr"],
    ["FR", "en-GB", "en"],
    [null, "FR-be", "fr"],
    [null, "fr", "fr"],
    [null, "de-DE", "en"],
    [null, undefined, "en"],
  ] as const)("stored %s, webview %s -> %s", (stored, language, expected) => {
    expect(startLang(stored, language)).toBe(expected);
  });
});

function fakeEnvironment(stored: string | null, language: string, failing = false) {
  const items = new Map<string, string>(stored === null ? [] : [[LANG_STORAGE_KEY, stored]]);
  const env: LangEnvironment = {
    storage: {
      getItem: (k) => {
        if (failing) throw new Error("denied");
        return items.get(k) ?? null;
      },
      setItem: (k, v) => {
        if (failing) throw new Error("denied");
        items.set(k, v);
      },
    },
    language,
    root: { lang: "" },
    platform: null,
  };
  return { env, items };
}

describe("bootLanguage", () => {
  it("applies the choice to the page and stores later changes", () => {
    const { env, items } = fakeEnvironment("de", "fr-FR");
    expect(bootLanguage(env)).toBe("fr");
    expect([lang(), env.root?.lang, items.get(LANG_STORAGE_KEY)]).toEqual(["fr", "fr", "de"]);
    setLang("en");
    expect([env.root?.lang, items.get(LANG_STORAGE_KEY)]).toEqual(["en", "en"]);
  });

  it("treats failing storage as no choice and still changes language", () => {
    const { env } = fakeEnvironment("en", "fr-FR", true);
    expect(bootLanguage(env)).toBe("fr");
    setLang("en");
    expect(env.root?.lang).toBe("en");
  });

  it("uses the host's platform wording", () => {
    const { env } = fakeEnvironment(null, "en-US");
    bootLanguage({ ...env, platform: "linux" });
    expect(t("opt.autostart")).toBe("Start with the session");
  });
});
