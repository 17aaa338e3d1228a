import { describe, expect, it } from "vitest";
import { RUNNING_MENU_LIMIT, runningAppChoices } from "./running-apps";

const running = (...names: string[]) => names.map((exe, i) => ({ exe, startedAt: i }));

describe("the running programs offered", () => {
  it("offers the first 40 of 60 names in character-code order", () => {
    const names = Array.from({ length: 60 }, (_, i) => `app${String(59 - i).padStart(2, "0")}.exe`);
    const offered = runningAppChoices(running(...names), []);
    expect(offered).toHaveLength(RUNNING_MENU_LIMIT);
    expect(offered[0]).toBe("app00.exe");
    expect(offered.at(-1)).toBe("app39.exe");
  });

  it("normalises, drops repeats, blanks and the profile's own names, keeps other profiles' names", () => {
    const offered = runningAppChoices(
      running("/usr/bin/Zsh", "C:\\Games\\Game.EXE", "game.exe", "  ", "steam", "notepad.exe", "_x", "Ärger.exe"),
      ["steam", "game.exe"],
    );
    // Plain code-unit order: "_" (0x5F) before lower-case letters, "ä" after them.
    expect(offered).toEqual(["_x", "notepad.exe", "zsh", "ärger.exe"]);
  });

  it("offers nothing when every running program is listed already", () => {
    expect(runningAppChoices(running("a.exe", "A.EXE"), ["a.exe"])).toEqual([]);
  });
});
