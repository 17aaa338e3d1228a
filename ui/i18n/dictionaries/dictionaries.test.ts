import { describe, expect, it } from "vitest";
import { platformWording } from "../platform-wording";
import { failures } from "./en/failures";
import { files } from "./en/files";
import { en, fr } from "./index";

const placeholders = (text: string) => [...new Set(text.match(/\{\w+\}/g) ?? [])].sort();

describe("dictionaries", () => {
  it("hold the same keys: the catalogue's 378 and the program's own texts", () => {
    const drop = Object.keys(en).filter((key) => key.startsWith("drop."));
    const own = [...Object.keys(failures), ...Object.keys(files), "tz.button", "work.outliner", "work.inspector", "sb.sync.looking", ...drop];
    expect(Object.keys(en)).toHaveLength(378 + own.length);
    expect(Object.keys(fr).sort()).toEqual(Object.keys(en).sort());
  });

  it("use the same placeholders per key, platform wordings included", () => {
    const variants = Object.values(platformWording).flatMap((w) => [w.en, w.fr]);
    for (const [key, english] of Object.entries(en)) {
      const texts = [fr[key as keyof typeof fr], ...variants.map((v) => v[key as keyof typeof en])];
      for (const text of texts.filter((x) => x !== undefined)) {
        expect([key, placeholders(text)]).toEqual([key, placeholders(english)]);
      }
    }
  });

  it("quote in each language's own manner", () => {
    for (const text of Object.values(en)) expect(text).not.toMatch(/[«»]/);
    for (const text of Object.values(fr)) {
      expect(text).not.toMatch(/[“”]|«(?! )|(?<! )»|\S[?:](?!\\)/);
    }
  });
});
