import { describe, expect, it } from "vitest";
import { importKindOf, shortFileName } from "./dropped-file";

describe("importKindOf", () => {
  it.each([
    ["macro_list.dat", "swarm"],
    ["MACRO_LIST.DAT", "swarm"],
    ["quillspark-config.json", "config"],
    ["Backup.Config.JSON", "config"],
    ["notes.txt", null],
    ["macro_list.dat.txt", null],
    ["json", null],
    [".dat", "swarm"],
    ["archive.dat/", null],
    ["folder.json\\file", null],
    ["", null],
  ])("%j is %s", (name, kind) => {
    expect(importKindOf(name)).toBe(kind);
  });
});

describe("shortFileName", () => {
  it("keeps a name of up to 48 characters whole", () => {
    expect(shortFileName("a".repeat(48))).toBe("a".repeat(48));
  });

  it("cuts a longer one in its middle, keeping its extension", () => {
    const short = shortFileName(`${"x".repeat(60)}-final.png`);
    expect(short).toHaveLength(48);
    expect(short).toMatch(/^x{23}…x{14}-final\.png$/);
  });
});
