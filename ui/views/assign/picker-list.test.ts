import { afterEach, describe, expect, it } from "vitest";
import type { Action, Support } from "../../formats";
import { setLang } from "../../i18n";
import { macroFromTemplate, newMacro, type Macro } from "../../model";
import { pickerEntries, type PickerEntry, type PickerInput } from "./picker-list";
import { blocksChoice, supportMark } from "./support-mark";

afterEach(() => setLang("en"));

const RIGHT: Action = { kind: "fn", id: "mouse.right" };
const autoclick: Macro = { ...macroFromTemplate("autoclick"), id: "m1" };
const spam: Macro = { ...macroFromTemplate("spam"), id: "m2" };

/** One line per entry: what a user reads, with the marks that matter. */
function lines(entries: PickerEntry[]): string[] {
  return entries.map((e) => {
    switch (e.kind) {
      case "item":
        return [
          e.label,
          e.current && "[current]",
          e.disabled && "[disabled]",
          e.mark && `(${e.mark.text})`,
          e.summary,
          e.note && `— ${e.note}`,
        ].filter(Boolean).join(" ");
      case "category":
        return `# ${e.label}${e.open ? " open" : ""}${e.accent ? " accent" : ""}${e.toggles ? "" : " static"}`;
      case "noMatch":
        return `noMatch ${e.query}`;
      default:
        return e.kind;
    }
  });
}

const input = (patch: Partial<PickerInput>): PickerInput => ({ current: RIGHT, openCat: null, search: "", macros: [autoclick, spam], ...patch });
const CATEGORIES = ["Mouse", "Keyboard shortcut", "Macros", "DPI", "Easy-Shift", "Profiles", "Multimedia", "Windows", "Browser", "Open a program"];
const closed = (accent: string) => CATEGORIES.map((c) => `# ${c}${c === accent ? " accent" : ""}`);

describe("the picker's list without a search text", () => {
  it("is Disabled and the ten categories, the current action's one in accent", () => {
    expect(lines(pickerEntries(input({})))).toEqual(["Disabled", ...closed("Mouse")]);
    expect(lines(pickerEntries(input({ current: { kind: "fn", id: "disable" } })))).toEqual(["Disabled [current]", ...closed("")]);
  });

  it.each<[string, Partial<PickerInput>, string[]]>([
    ["Mouse lists its functions with their marks; kept ones cannot be chosen", { openCat: "standard" }, [
      "# Mouse open accent", "Left click", "Right click [current]", "Middle click", "Back (button 4) (to confirm)",
      "Forward (button 5) (to confirm)", "Double click (via macro)", "Scroll up [disabled] (kept)", "Scroll down [disabled] (kept)",
      "Scroll left (to confirm)", "Scroll right (to confirm)",
    ]],
    ["Macros lists the library with summaries, then the create button", { openCat: "macros", current: { kind: "macro", macroId: "m2" } }, [
      "# Macros open accent", "Auto-click 100 ms While held · 100 ms", "Spam E [current] While held · 50 ms", "createMacro",
    ]],
    ["Macros of an empty library says so", { openCat: "macros", macros: [] }, ["# Macros open", "noMacro", "createMacro"]],
    ["Keyboard shortcut holds the capture block", { openCat: "hotkey" }, ["# Keyboard shortcut open", "hotkey"]],
    ["Open a program holds the path field", { openCat: "launch" }, ["# Open a program open", "launch"]],
  ])("%s", (_, patch, expected) => {
    const all = lines(pickerEntries(input(patch)));
    const at = all.indexOf(expected[0]!);
    expect(all.slice(at, at + expected.length)).toEqual(expected);
    expect(all.length).toBe(11 + expected.length - 1);
  });

  it("a once macro shows its total delay", () => {
    const once = { ...newMacro(), id: "m3", steps: autoclick.steps, playback: { mode: "once" as const, count: 3, gapMs: 500 } };
    expect(lines(pickerEntries(input({ openCat: "macros", macros: [once] })))[4]).toBe("New macro Once · 10 ms");
  });
});

describe("the picker's list with a search text", () => {
  it.each<[string, string, string[]]>([
    ["a category's label brings its functions, each with the category", " dpi ", [
      "DPI up [disabled] (kept) — DPI", "DPI down [disabled] (kept) — DPI", "DPI cycle [disabled] (kept) — DPI",
      "Sniper DPI (while held) [disabled] (kept) — DPI",
    ]],
    ["labels across categories, then macros by name", "click", [
      "Left click — Mouse", "Right click [current] — Mouse", "Middle click — Mouse", "Double click (via macro) — Mouse",
      "Auto-click 100 ms While held · 100 ms — Macros",
    ]],
    ["Disabled by its label", "disab", ["Disabled"]],
    ["the shortcut category brings its capture block", "keyboard", ["# Keyboard shortcut open static", "hotkey"]],
    ["the Macros category by its name brings the whole library and the create button", "macro", [
      "# Macros open static", "Auto-click 100 ms While held · 100 ms", "Spam E While held · 50 ms", "createMacro",
    ]],
    ["the program category by its name brings its path field", "program", ["# Open a program open static", "launch"]],
    ["no match", "zzz", ["noMatch zzz"]],
  ])("%s", (_, search, expected) => {
    expect(lines(pickerEntries(input({ search, openCat: "dpi" })))).toEqual(expected);
  });

  it("finds a category by its French name", () => {
    setLang("fr");
    expect(lines(pickerEntries(input({ search: "programme" })))).toEqual(["# Ouvrir un programme open static", "launch"]);
    expect(lines(pickerEntries(input({ search: "macro", current: { kind: "macro", macroId: "m1" } })))).toEqual([
      "# Macros open accent static", "Auto-click 100 ms [current] Maintenu · 100 ms", "Spam E Maintenu · 50 ms", "createMacro",
    ]);
  });

  it("folds accents in French", () => {
    setLang("fr");
    expect(lines(pickerEntries(input({ search: "precedent" })))).toEqual([
      "Précédent (bouton 4) (à confirmer) — Souris", "Profil précédent [disabled] (conservé) — Profils",
      "Piste précédente [disabled] (conservé) — Multimédia", "Page précédente (via macro) — Navigateur",
    ]);
  });
});

describe("support marks", () => {
  it.each<[Support, string | undefined, string | undefined]>([
    [{ level: "ok" }, undefined, undefined],
    [{ level: "macro" }, "via macro", undefined],
    [{ level: "unconfirmed" }, "to confirm", "Firmware code inferred, still to be confirmed on the mouse."],
    [{ level: "keep", reason: "pc" }, "kept", "Needs the PC engine (coming later): the mouse keeps its current function on this slot."],
    [{ level: "keep", reason: "undecoded" }, "kept", "Firmware code not decoded yet: the mouse keeps its current function on this slot."],
  ])("%j: %s", (support, text, title) => {
    expect([supportMark(support)?.text, supportMark(support)?.title]).toEqual([text, title]);
  });

  it("a kept function cannot be chosen unless the slot already holds it", () => {
    expect([blocksChoice({ level: "keep", reason: "pc" }, false), blocksChoice({ level: "keep", reason: "pc" }, true)]).toEqual([true, false]);
    expect(blocksChoice({ level: "unconfirmed" }, false)).toBe(false);
    const current = lines(pickerEntries(input({ openCat: "dpi", current: { kind: "fn", id: "dpi.sniper" } })));
    expect(current).toContain("Sniper DPI (while held) [current] (kept)");
  });
});
