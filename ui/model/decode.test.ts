import { describe, expect, it, vi } from "vitest";
import {
  buildMacroStruct, DISABLED_ENTRY, fromHex, toHex,
  type Action, type Entry, type MacroStructFields, type PlaybackMode,
} from "../formats";
import { compileMacro } from "./compile-macro";
import { decodeEntry, decodeMacro } from "./decode";
import { importDevice } from "./import-device";

function struct(stream: string, change: Partial<MacroStructFields> = {}): number[] {
  const parsed = fromHex(stream);
  const built = buildMacroStruct({
    profileIndex: 0, slot: 15, group: "G", name: "N", mode: 1, repeatCount: 0, stream: parsed.ok ? parsed.value : [], ...change,
  });
  if (!built.ok) throw new Error(built.error);
  return built.value;
}

const bodies = (steps: { id: string }[]) => steps.map(({ id: _id, ...body }) => body);

describe("decoding an entry", () => {
  it.each<[Entry, Action]>([
    [[0, 0, 0, 0], { kind: "fn", id: "disable" }],
    [[3, 9, 9, 10], { kind: "fn", id: "easyshift" }],
    [[0, 0, 7, 1], { kind: "fn", id: "mouse.forward" }],
    [[0, 0x2c, 0, 6], { kind: "hotkey", combo: { code: "Space" } }],
    [[0, 0, 0x0b, 1], { kind: "raw", bytes: [0, 0, 0x0b, 1] }],
    [[0, 0, 5, 0], { kind: "raw", bytes: [0, 0, 5, 0] }],
    [[0, 1, 1, 7], { kind: "raw", bytes: [0, 1, 1, 7] }],
  ])("%j", (entry, action) => {
    expect(decodeEntry(entry, null)).toEqual({ action });
  });

  it.each<[string, Entry, Partial<MacroStructFields>, object]>([
    ["hold", [0, 1, 1, 7], { mode: 1 }, { mode: "hold", count: 1 }],
    ["toggle", [0, 1, 2, 7], { mode: 1 }, { mode: "toggle", count: 1 }],
    ["repeat", [0, 1, 0, 7], { mode: 0, repeatCount: 4 }, { mode: "repeat", count: 4 }],
    ["once", [0, 1, 0, 7], { mode: 0, repeatCount: 1 }, { mode: "once", count: 1, gapMs: 0 }],
    ["once without count", [0, 1, 0, 7], { mode: 0, repeatCount: 0 }, { mode: "once", count: 1 }],
  ])("plays a new macro: %s", (_, entry, fields, playback) => {
    const { action, macro } = decodeEntry(entry, decodeMacro(struct("01 04 85 04", fields)));
    expect(action).toEqual({ kind: "macro", macroId: macro!.id });
    expect(macro!.playback).toMatchObject(playback);
    expect([macro!.name, macro!.group, macro!.runOn]).toEqual(["N", "G", "device"]);
  });

  it("names a macro whose struct has no name or group", () => {
    const { macro } = decodeEntry([0, 1, 0, 7], decodeMacro(struct("", { name: "", group: "" })));
    expect([macro!.name, macro!.group, macro!.steps]).toEqual(["Macro", "Souris", []]);
  });
});

describe("decoding a struct", () => {
  it("turns events into steps; the 1 ms lead and the trailing wait are not steps", () => {
    const decoded = decodeMacro(struct("01 f0 9e f0 00 01 04 00", { group: "MY MACROS", name: "FireLeftClick" }));
    expect([decoded.group, decoded.name, decoded.loop, decoded.repeatCount]).toEqual(["MY MACROS", "FireLeftClick", true, 0]);
    expect(bodies(decoded.steps)).toEqual([
      { t: "mouse", button: "left", down: true }, { t: "delay", ms: 30 }, { t: "mouse", button: "left", down: false },
    ]);
  });

  it("keeps a longer lead, zero waits and key names", () => {
    const decoded = decodeMacro(struct("00 01 03 00 05 04 81 e8"));
    expect(bodies(decoded.steps)).toEqual([
      { t: "delay", ms: 65 }, { t: "key", code: "KeyA", down: true }, { t: "delay", ms: 1 }, { t: "key", code: "Hid0xe8", down: false },
    ]);
    expect(new Set(decoded.steps.map((s) => s.id)).size).toBe(4);
  });
});

describe("a looping macro read back compiles to the same stream", () => {
  it.each<[string, string, Entry, object]>([
    ["autoclick", "0a f0 8a f0 00 01 04 00", [0, 1, 1, 7], { mode: "hold", gapMs: 80 }],
    ["first-event wait of 1 ms", "01 04 85 04 00 01 01 00", [0, 1, 2, 7], { mode: "toggle", gapMs: 21 }],
    ["repeat 3", "0a 04 85 04 00 01 01 00", [0, 1, 0, 7], { mode: "repeat", count: 3, gapMs: 20 }],
    ["pause only", "00 01 02 00", [0, 1, 1, 7], { mode: "hold", gapMs: 41 }],
  ])("%s", (_, stream, entry, playback) => {
    const mode = entry[2] as PlaybackMode;
    const { macro } = decodeEntry(entry, decodeMacro(struct(stream, { mode, repeatCount: mode === 0 ? 3 : 0 })));
    expect(macro!.playback).toMatchObject(playback);
    expect(toHex(compileMacro(macro!).stream)).toBe(stream);
  });

  it("autoclick comes back as a lead of 10 ms, the click and a pause of 80 ms", () => {
    const { macro } = decodeEntry([0, 1, 1, 7], decodeMacro(struct("0a f0 8a f0 00 01 04 00")));
    expect(bodies(macro!.steps)).toEqual([
      { t: "delay", ms: 10 }, { t: "mouse", button: "left", down: true },
      { t: "delay", ms: 10 }, { t: "mouse", button: "left", down: false },
    ]);
  });
});

describe("importing the mouse's setup", () => {
  const tables = (entries: Record<number, Entry>, profile = 0) =>
    Array.from({ length: 5 }, (_, p) => Array.from({ length: 30 }, (_, i) => (p === profile && entries[i]) || DISABLED_ENTRY));

  it("reads the macro slots of macro entries and merges identical structs", async () => {
    const same = struct("01 04 85 04", { mode: 0, repeatCount: 1 });
    const slots: Record<number, number[] | null> = { 1: same, 2: same, 3: struct("01 05 85 05"), 8: null };
    const readSlot = vi.fn(async (_profile: number, slot: number) => slots[slot]);
    const result = await importDevice(
      tables({ 1: [0, 1, 0, 7], 2: [0, 1, 2, 7], 3: [0, 1, 1, 7], 8: [0, 1, 0, 7], 5: [0, 0, 2, 1] }, 2),
      readSlot,
    );
    expect(readSlot.mock.calls).toEqual([[2, 1], [2, 2], [2, 8], [2, 3]]); // catalogue order
    expect(result.macros).toHaveLength(2);
    const [first, second] = result.macros;
    const b = result.bindings[2]!;
    expect([b.right.primary, b.wheelClick.primary, b.tiltLeft.primary]).toEqual([
      { kind: "macro", macroId: first!.id }, { kind: "macro", macroId: first!.id }, { kind: "macro", macroId: second!.id },
    ]);
    expect(first!.playback.mode).toBe("once"); // the first slot's playback wins over the second's toggle
    expect(b.wheelUp.primary).toEqual({ kind: "raw", bytes: [0, 1, 0, 7] }); // empty slot
    expect(b.topFront.primary).toEqual({ kind: "fn", id: "mouse.right" });
    expect(result.bindings[0]!.right.primary).toEqual({ kind: "fn", id: "disable" });
  });

  it("never merges structs without a name or group", async () => {
    const unnamed = struct("01 04 85 04", { name: "" });
    const result = await importDevice(tables({ 1: [0, 1, 1, 7], 2: [0, 1, 1, 7] }), async () => unnamed);
    expect(result.macros.map((m) => m.name)).toEqual(["Macro", "Macro"]);
  });
});
