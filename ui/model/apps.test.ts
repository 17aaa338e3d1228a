import { describe, expect, it } from "vitest";
import { normalizeAppName } from "./apps";

describe("program names", () => {
  it.each([
    ["a Windows path", "C:\\Games\\Foo\\FOO.EXE", "foo.exe"],
    ["a Linux path without .exe", "/usr/games/Foo", "foo"],
    ["surrounding blanks", "  Game.exe \t", "game.exe"],
    ["mixed separators, the last one wins", "C:/Games\\Wine/Bar.Exe", "bar.exe"],
    ["a bare name", "notepad.exe", "notepad.exe"],
    ["blanks only", "   ", ""],
    ["a folder ending in a separator", "C:\\Games\\", ""],
    ["non-ASCII letters", "ÉLAN.EXE", "élan.exe"],
  ])("%s", (_, typed, name) => {
    expect(normalizeAppName(typed)).toBe(name);
  });
});
