import { describe, expect, it } from "vitest";
import {
  decodeMacroStruct, keyName, parseButtonTable, toHex,
  type Action, type ButtonId, type Entry, type Layer, type StepBody,
} from "../formats";
import { compileBinding } from "./compile-binding";
import { compileMacro, type IssueKey, type MacroSource } from "./compile-macro";
import { compileProfile } from "./compile-profile";
import { defaultConfig, macroFromTemplate } from "./defaults";
import { withStepIds } from "./ids";
import type { Config, Macro, Playback } from "./types";

const key = (code: string, down: boolean): StepBody => ({ t: "key", code, down });
const mouse = (button: "left" | "back" | "forward", down: boolean): StepBody => ({ t: "mouse", button, down });
const delay = (ms: number): StepBody => ({ t: "delay", ms });
const wheel: StepBody = { t: "wheel", dir: "up" };
const tapA = [key("KeyA", true), delay(5), key("KeyA", false)];

const source = (steps: StepBody[], playback: Partial<Playback> = {}, name = "M"): MacroSource => ({
  name, steps, playback: { mode: "once", count: 1, gapMs: 0, ...playback },
});

const keys = (issues: { key: IssueKey }[]) => issues.map((i) => i.key);

describe("compiling a macro", () => {
  it.each<[string, MacroSource, string, number, number, IssueKey[]]>([
    ["autoclick", macroFromTemplate("autoclick"), "0a f0 8a f0 00 01 04 00", 1, 1, ["fw.tailUnconfirmed", "fw.modeUnconfirmed"]],
    ["repeat 3", source([...tapA, delay(30)], { mode: "repeat", count: 3 }), "0a 04 85 04 00 01 01 00", 0, 3, ["fw.tailUnconfirmed"]],
    ["repeat 1 like once", source([...tapA, delay(30)], { mode: "repeat", count: 1, gapMs: 500 }), "01 04 85 04", 0, 1, []],
    ["once with a lead", source([delay(200), ...tapA, delay(30)], { gapMs: 90 }), "00 01 0a 00 01 04 85 04", 0, 1, []],
    ["toggle, short pause", source(tapA, { mode: "toggle", gapMs: 20 }), "14 04 85 04", 2, 1, ["fw.modeUnconfirmed"]],
    ["hold, no pause", source(tapA, { mode: "hold" }), "01 04 85 04", 1, 1, ["fw.modeUnconfirmed"]],
    ["hold, no steps", source([], { mode: "hold", gapMs: 90 }), "00 01 04 00", 1, 1, ["fw.tailUnconfirmed", "fw.modeUnconfirmed", "fw.empty"]],
    ["hold, no steps, short gap", source([], { mode: "hold", gapMs: 10 }), "", 1, 1, ["fw.modeUnconfirmed", "fw.empty"]],
    ["wheel only", source([wheel, delay(10), wheel]), "", 0, 1, ["fw.wheelStep", "fw.empty"]],
    ["unknown mode", source(tapA, { mode: "bounce" as never, gapMs: 90 }), "01 04 85 04", 0, 1, []],
  ])("%s", (_, macro, stream, mode, repeatCount, issues) => {
    const compiled = compileMacro(macro);
    expect(toHex(compiled.stream)).toBe(stream);
    expect([compiled.mode, compiled.repeatCount]).toEqual([mode, repeatCount]);
    expect(keys(compiled.issues)).toEqual(issues);
  });

  it("lists issues in their fixed order with levels and counts", () => {
    const steps = [wheel, mouse("back", true), key("Lang1", true), delay(3), wheel, mouse("back", false), key("KeyA", true)];
    const compiled = compileMacro(source(steps, { mode: "hold", gapMs: 100 }, "x".repeat(32)));
    expect(compiled.issues).toEqual([
      { level: "bad", key: "fw.wheelStep", n: 2 },
      { level: "warn", key: "fw.mouse45", n: 2 },
      { level: "bad", key: "fw.unknownKey", n: 1 },
      { level: "info", key: "fw.tailUnconfirmed" },
      { level: "info", key: "fw.modeUnconfirmed" },
      { level: "info", key: "fw.nameCut" },
    ]);
    // Skipped steps do not break the wait: the back release still comes 3 ms after its press.
    expect(toHex(compiled.stream)).toBe("14 f3 83 f3 01 04 00 01 04 00");
  });

  it.each([
    ["Café", false], ["x".repeat(31), false], ["x".repeat(32), true], ["fire 🔥", true],
  ])("name %j cut: %s", (name, cut) => {
    expect(keys(compileMacro(source(tapA, {}, name)).issues).includes("fw.nameCut")).toBe(cut);
  });

  it("skips steps of a kind it does not know", () => {
    const compiled = compileMacro(source([{ t: "beep" } as never, ...tapA]));
    expect(toHex(compiled.stream)).toBe("01 04 85 04");
    expect(compiled.issues).toEqual([{ level: "bad", key: "fw.unknownKey", n: 1 }]);
  });
});

function config(actions: Array<[ButtonId, Layer, Action]>, macros: Macro[] = []): Config {
  const cfg = defaultConfig();
  cfg.macros = macros;
  const profile = cfg.profiles[2]!;
  for (const [button, layer, action] of actions) profile.bindings[button][layer] = action;
  return cfg;
}

function libraryMacro(steps: StepBody[], change: Partial<Macro> = {}): Macro {
  return { id: "m1", name: "Mine", group: "Set", steps: withStepIds(steps), playback: { mode: "once", count: 1, gapMs: 0 }, runOn: "engine", ...change };
}

function slotOf(action: Action, macros: Macro[] = [], button: ButtonId = "right", layer: Layer = "shift") {
  const cfg = config([[button, layer, action]], macros);
  return compileBinding(cfg, cfg.profiles[2]!, button, layer);
}

const stepsOf = (struct: number[]) => {
  const { events } = decodeMacroStruct(struct).stream;
  return events.map((e) => (e.release ? "-" : "+") + keyName(e.code));
};

describe("compiling a binding", () => {
  it.each<[string, Action, Entry | "keep"]>([
    ["raw", { kind: "raw", bytes: [0, 0, 1, 2] }, [0, 0, 1, 2]],
    ["raw with broken bytes", { kind: "raw", bytes: [0, 300, 1] as never }, "keep"],
    ["launch", { kind: "launch", path: "/usr/bin/app" }, "keep"],
    ["missing macro", { kind: "macro", macroId: "gone" }, "keep"],
    ["key without modifier", { kind: "hotkey", combo: { code: "KeyA" } }, [0, 4, 0, 6]],
    ["hotkey without combo", { kind: "hotkey" } as never, "keep"],
    ["disable", { kind: "fn", id: "disable" }, [0, 0, 0, 0]],
    ["easyshift", { kind: "fn", id: "easyshift" }, [0, 0, 1, 10]],
    ["mouse.right", { kind: "fn", id: "mouse.right" }, [0, 0, 2, 1]],
    ["wheel.left", { kind: "fn", id: "wheel.left" }, [0, 0, 9, 1]],
    ["wheel.up", { kind: "fn", id: "wheel.up" }, "keep"],
    ["media.mute", { kind: "fn", id: "media.mute" }, "keep"],
    ["unknown function", { kind: "fn", id: "teleport" }, "keep"],
    ["unknown kind", { kind: "gesture", swipe: "up" } as never, "keep"],
  ])("%s", (_, action, expected) => {
    const slot = slotOf(action);
    expect(slot.kind === "keep" ? "keep" : slot.entry).toEqual(expected);
  });

  it("compiles a shortcut with a modifier into a macro named Hotkey", () => {
    const slot = slotOf({ kind: "hotkey", combo: { code: "KeyA", ctrl: true } });
    if (slot.kind !== "macro") throw new Error("macro expected");
    expect(slot.entry).toEqual([0, 1, 0, 7]);
    const struct = decodeMacroStruct(slot.struct);
    expect([struct.profileIndex, struct.slot, struct.group, struct.name, struct.loop, struct.repeatCount])
      .toEqual([2, 16, "QUILLSPARK", "Hotkey", false, 1]);
    expect(stepsOf(slot.struct)).toEqual(["+ControlLeft", "+KeyA", "-KeyA", "-ControlLeft"]);
    expect(toHex(slot.macro.stream)).toBe("01 e0 01 04 8a 04 81 e0");
  });

  it.each([
    ["mouse.double", "Double click", ["+Hid0xf0", "-Hid0xf0", "+Hid0xf0", "-Hid0xf0"]],
    ["win.copy", "win.copy", ["+ControlLeft", "+KeyC", "-KeyC", "-ControlLeft"]],
  ])("compiles %s into a generated macro", (id, name, steps) => {
    const slot = slotOf({ kind: "fn", id });
    if (slot.kind !== "macro") throw new Error("macro expected");
    const struct = decodeMacroStruct(slot.struct);
    expect([struct.group, struct.name]).toEqual(["QUILLSPARK", name]);
    expect(stepsOf(slot.struct)).toEqual(steps);
  });

  it("compiles a library macro with its playback, whatever its runOn", () => {
    const macro = libraryMacro(tapA, { group: "", playback: { mode: "toggle", count: 1, gapMs: 90 } });
    const slot = slotOf({ kind: "macro", macroId: "m1" }, [macro], "wheelClick", "primary");
    if (slot.kind !== "macro") throw new Error("macro expected");
    expect(slot.entry).toEqual([0, 1, 2, 7]);
    const struct = decodeMacroStruct(slot.struct);
    expect([struct.slot, struct.group, struct.name, struct.loop]).toEqual([2, "QUILLSPARK", "Mine", true]);
  });

  it.each([[479, "macro"], [480, "keep"]])("a macro of %i events is %s", (events, kind) => {
    const steps = Array.from({ length: events }, (_, i) => key("KeyA", i % 2 === 0));
    const macro = libraryMacro(steps);
    expect(compileMacro(macro).stream).toHaveLength(2 * events);
    expect(keys(compileMacro(macro).issues).includes("fw.tooLong")).toBe(kind === "keep");
    expect(slotOf({ kind: "macro", macroId: "m1" }, [macro]).kind).toBe(kind);
  });

  it("keeps the mouse's slot for a hand-edited delay of a thousand years, without filling memory", () => {
    const macro = libraryMacro([key("KeyA", true), delay(3.2e13), key("KeyA", false)]);
    expect(keys(compileMacro(macro).issues)).toContain("fw.tooLong");
    expect(slotOf({ kind: "macro", macroId: "m1" }, [macro]).kind).toBe("keep");
  });
});

describe("compiling a profile", () => {
  const known = Array.from({ length: 30 }, (_, i): Entry => [0, 0, i, 1]);

  it("counts the kept slots of a factory profile and needs the mouse's entries for them", () => {
    const cfg = defaultConfig();
    const unknown = compileProfile(cfg, cfg.profiles[1]!, null);
    expect([unknown.kept, unknown.table]).toEqual([5, null]);
    const compiled = compileProfile(cfg, cfg.profiles[1]!, known);
    const table = parseButtonTable(compiled.table!);
    expect([table.profileIndex, table.checksumOk]).toEqual([1, true]);
    expect(table.entries[8]).toEqual(known[8]); // wheelUp keeps the mouse's entry
    expect(table.entries[1]).toEqual([0, 0, 2, 1]);
  });

  it("gives wheel.up over an unknown entry no table", () => {
    const cfg = config([]);
    for (const b of ["topFront", "topRear", "behindWheel", "wheelDown"] as const) {
      cfg.profiles[2]!.bindings[b].primary = { kind: "fn", id: "disable" };
    }
    expect(compileProfile(cfg, cfg.profiles[2]!, null).table).toBeNull();
    cfg.profiles[2]!.bindings.wheelUp.primary = { kind: "fn", id: "disable" };
    const compiled = compileProfile(cfg, cfg.profiles[2]!, null);
    expect([compiled.kept, compiled.table?.length]).toEqual([0, 125]);
  });

  it("puts each macro slot at its entry index", () => {
    const cfg = defaultConfig();
    const slots = compileProfile(cfg, cfg.profiles[0]!, known).slots;
    expect(slots.flatMap((s, i) => (s.kind === "macro" ? [i] : []))).toEqual([15]);
  });
});
