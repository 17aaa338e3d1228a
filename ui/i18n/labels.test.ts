import { afterEach, describe, expect, it } from "vitest";
import type { Action } from "../formats";
import { actionLabel } from "./action-label";
import { comboLabel, keyLabel, setKeyboardLayout } from "./key-labels";
import { setLang } from "./lookup";

afterEach(() => {
  setLang("en");
  setKeyboardLayout(null);
});

describe("key labels", () => {
  it.each([
    ["Escape", "Esc", "Échap"],
    ["NumpadSubtract", "Num −", "Pavé −"],
    ["F24", "F24", "F24"],
    ["F25", "F25", "F25"],
    ["Numpad7", "Num 7", "Pavé 7"],
    ["Digit3", "3", "3"],
    ["Hid0xe8", "HID 0xE8", "HID 0xE8"],
    ["KeyQ", "Q", "Q"],
    ["Semicolon", "Semicolon", "Semicolon"],
  ])("%s reads %s / %s", (code, en, fr) => {
    expect([keyLabel(code, "en"), keyLabel(code, "fr")]).toEqual([en, fr]);
  });

  it("follows the keyboard layout when one is offered", () => {
    setKeyboardLayout(new Map([["KeyQ", "a"], ["Semicolon", "m"], ["Backquote", "²"], ["Digit1", "&"], ["KeyW", ""]]));
    expect(["KeyQ", "Semicolon", "Backquote", "Digit1", "KeyW"].map((code) => keyLabel(code))).toEqual([
      "A", "M", "²", "1", "W",
    ]);
  });

  it("labels combinations in the current language", () => {
    const combo = { code: "KeyT", win: true, alt: true, shift: true, ctrl: true };
    expect(comboLabel(combo)).toBe("Ctrl + Shift + Alt + Win + T");
    setLang("fr");
    expect(comboLabel(combo)).toBe("Ctrl + Maj + Alt + Win + T");
    expect(comboLabel({ code: "Space" })).toBe("Espace");
  });
});

describe("action labels", () => {
  const macros = (id: string) => (id === "m1" ? "Spam E" : undefined);

  it.each([
    [{ kind: "fn", id: "win.copy" }, "Copy"],
    [{ kind: "fn", id: "nope" }, "Unknown function"],
    [{ kind: "hotkey", combo: { code: "KeyA", ctrl: true } }, "Ctrl + A"],
    [{ kind: "macro", macroId: "m1" }, "Spam E"],
    [{ kind: "macro", macroId: "gone" }, "Deleted macro"],
    [{ kind: "launch", path: "C:\\Games\\foo.exe" }, "foo.exe"],
    [{ kind: "launch", path: "/usr/bin/foo" }, "foo"],
    [{ kind: "launch", path: "C:\\Games\\" }, "C:\\Games\\"],
    [{ kind: "raw", bytes: [0, 0, 1, 2] }, "Mouse original (0x02)"],
    [{ kind: "future" }, "Unknown function"],
    [{ kind: "hotkey" }, "Unknown function"],
    [{ kind: "raw", bytes: [0, 0, 1] }, "Unknown function"],
    [{ kind: "launch", path: 7 }, "Unknown function"],
  ] as Array<[Action, string]>)("%j reads %s", (action, label) => {
    expect(actionLabel(action, macros)).toBe(label);
  });

  it("follows the language", () => {
    setLang("fr");
    expect(actionLabel({ kind: "raw", bytes: [0, 0, 1, 2] }, macros)).toBe("D'origine souris (0x02)");
    expect(actionLabel({ kind: "macro", macroId: "gone" }, macros)).toBe("Macro supprimée");
  });
});
