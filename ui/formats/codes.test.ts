import { describe, expect, it } from "vitest";
import type { Action } from "./action";
import { actionCategory, actionIcon, actionSupport, sameAction } from "./action-info";
import { ACTION_GROUPS, functionCategory, functionEncoding, functionIcon } from "./catalogue";
import { comboSteps } from "./combo";
import { keyName, keyUsage } from "./keys";
import { isConfirmedMouseButton, mouseButtonCode, mouseButtonOfCode } from "./mouse-codes";

describe("key codes", () => {
  it.each([
    ["KeyA", 4], ["KeyZ", 29], ["Digit1", 30], ["Digit0", 39], ["F1", 58], ["F12", 69], ["F13", 104],
    ["F24", 115], ["Numpad1", 89], ["Numpad0", 98], ["Enter", 40], ["IntlYen", 137], ["MetaRight", 231],
    ["Hid0x2F", 47], ["Hid0x2f", 47], ["Lang1", undefined], ["Hid0x2", undefined], ["hid0x2f", undefined],
    ["Hid0x2f0", undefined],
  ])("%s has usage %s", (name, usage) => {
    expect(keyUsage(name)).toBe(usage);
  });

  it("names usages, falling back to lower-case hex", () => {
    expect(keyName(47)).toBe("BracketLeft");
    expect(keyName(0xe8)).toBe("Hid0xe8");
    for (let usage = 0; usage < 256; usage++) expect(keyUsage(keyName(usage))).toBe(usage);
  });
});

describe("mouse codes", () => {
  it("maps the five buttons to 240-244, back and forward unconfirmed", () => {
    const buttons = ["left", "right", "middle", "back", "forward"] as const;
    expect(buttons.map(mouseButtonCode)).toEqual([240, 241, 242, 243, 244]);
    expect([239, 240, 244, 245].map(mouseButtonOfCode)).toEqual([undefined, "left", "forward", undefined]);
    expect(buttons.filter((b) => !isConfirmedMouseButton(b))).toEqual(["back", "forward"]);
  });
});

describe("catalogue", () => {
  it("lists the groups in picker order, every function in one group", () => {
    expect(ACTION_GROUPS.map((g) => g.id)).toEqual([
      "standard", "hotkey", "macros", "dpi", "easyshift", "profiles", "media", "windows", "browser", "launch",
    ]);
    const ids = ACTION_GROUPS.flatMap((g) => g.functions.map((f) => f.id));
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids).toHaveLength(44);
    expect([functionCategory("disable"), functionIcon("disable")]).toEqual(["basic", "ban"]);
  });

  it.each([
    ["disable", { via: "entry", entry: [0, 0, 0, 0] }],
    ["easyshift", { via: "entry", entry: [0, 0, 1, 10] }],
    ["mouse.forward", { via: "entry", entry: [0, 0, 7, 1] }],
    ["wheel.right", { via: "entry", entry: [0, 0, 10, 1] }],
    ["wheel.up", { via: "keep" }],
    ["dpi.sniper", { via: "keep" }],
    ["media.mute", { via: "keep" }],
    ["nope", { via: "keep" }],
  ])("encodes %s", (id, encoding) => {
    expect(functionEncoding(id)).toEqual(encoding);
  });

  it("plays a double click and shortcuts through macros", () => {
    expect(functionEncoding("mouse.double")).toEqual({
      via: "macro",
      name: "Double click",
      steps: [
        { t: "mouse", button: "left", down: true }, { t: "delay", ms: 10 }, { t: "mouse", button: "left", down: false },
        { t: "delay", ms: 40 },
        { t: "mouse", button: "left", down: true }, { t: "delay", ms: 10 }, { t: "mouse", button: "left", down: false },
      ],
    });
    expect(functionEncoding("win.snip")).toEqual({
      via: "macro",
      name: "win.snip",
      steps: [
        { t: "key", code: "ShiftLeft", down: true }, { t: "key", code: "MetaLeft", down: true },
        { t: "key", code: "KeyS", down: true }, { t: "delay", ms: 10 }, { t: "key", code: "KeyS", down: false },
        { t: "key", code: "MetaLeft", down: false }, { t: "key", code: "ShiftLeft", down: false },
      ],
    });
  });

  it("presses modifiers in order and releases them in reverse", () => {
    const codes = comboSteps({ code: "KeyT", win: true, alt: true, shift: true, ctrl: true })
      .map((s) => (s.t === "key" ? (s.down ? "+" : "-") + s.code : s.t));
    expect(codes).toEqual([
      "+ControlLeft", "+ShiftLeft", "+AltLeft", "+MetaLeft", "+KeyT", "delay",
      "-KeyT", "-MetaLeft", "-AltLeft", "-ShiftLeft", "-ControlLeft",
    ]);
  });
});

describe("actions", () => {
  const fn = (id: string): Action => ({ kind: "fn", id });
  const cases: Array<[string, Action, unknown, string, string]> = [
    ["raw", { kind: "raw", bytes: [0, 0, 1, 2] }, { level: "ok" }, "chip", "basic"],
    ["macro", { kind: "macro", macroId: "m1" }, { level: "macro" }, "macro", "macros"],
    ["launch", { kind: "launch", path: "C:\\a.exe" }, { level: "keep", reason: "pc" }, "folder", "launch"],
    ["bare key", { kind: "hotkey", combo: { code: "KeyA" } }, { level: "ok" }, "kbd", "hotkey"],
    ["shifted key", { kind: "hotkey", combo: { code: "KeyA", shift: true } }, { level: "macro" }, "kbd", "hotkey"],
    ["key without code", { kind: "hotkey", combo: { code: "Lang1" } }, { level: "macro" }, "kbd", "hotkey"],
    ["disable", fn("disable"), { level: "ok" }, "ban", "basic"],
    ["easyshift", fn("easyshift"), { level: "ok" }, "layers", "easyshift"],
    ["mouse.left", fn("mouse.left"), { level: "ok" }, "mouse", "standard"],
    ["mouse.back", fn("mouse.back"), { level: "unconfirmed" }, "left", "standard"],
    ["mouse.double", fn("mouse.double"), { level: "macro" }, "mouse", "standard"],
    ["win.copy", fn("win.copy"), { level: "macro" }, "copy", "windows"],
    ["wheel.up", fn("wheel.up"), { level: "keep", reason: "undecoded" }, "up", "standard"],
    ["media.mute", fn("media.mute"), { level: "keep", reason: "undecoded" }, "mute", "media"],
    ["unknown fn", fn("nope"), { level: "keep", reason: "undecoded" }, "btn", "basic"],
    ["unknown kind", { kind: "future" } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
    // Hand-edited files: a known kind without what it needs reads like an unknown kind.
    ["hotkey without combo", { kind: "hotkey" } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
    ["hotkey, code not text", { kind: "hotkey", combo: { code: 4 } } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
    ["raw of three bytes", { kind: "raw", bytes: [0, 1, 2] } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
    ["raw with 256", { kind: "raw", bytes: [0, 0, 1, 256] } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
    ["launch without path", { kind: "launch" } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
    ["fn without id", { kind: "fn" } as unknown as Action, { level: "keep", reason: "undecoded" }, "btn", "basic"],
  ];

  it.each(cases)("%s: support, icon and category", (_, action, support, icon, category) => {
    expect([actionSupport(action), actionIcon(action), actionCategory(action)]).toEqual([support, icon, category]);
  });

  it.each([
    [fn("win.copy"), fn("win.copy"), true],
    [fn("win.copy"), fn("win.cut"), false],
    [{ kind: "hotkey", combo: { code: "KeyA" } }, { kind: "hotkey", combo: { code: "KeyA", ctrl: false } }, true],
    [{ kind: "hotkey", combo: { code: "KeyA" } }, { kind: "hotkey", combo: { code: "KeyA", win: true } }, false],
    [{ kind: "raw", bytes: [0, 0, 1, 2] }, { kind: "raw", bytes: [0, 0, 1, 2] }, true],
    [{ kind: "raw", bytes: [0, 0, 1, 2] }, { kind: "raw", bytes: [0, 0, 1, 3] }, false],
    [{ kind: "launch", path: "a" }, { kind: "macro", macroId: "a" }, false],
    [{ kind: "hotkey" }, { kind: "hotkey" }, true],
    [{ kind: "hotkey" }, { kind: "hotkey", combo: { code: "KeyA" } }, false],
    [{ kind: "raw" }, { kind: "raw", bytes: [0, 0, 1, 2] }, false],
  ] as Array<[Action, Action, boolean]>)("compares %j and %j", (a, b, same) => {
    expect([sameAction(a, b), sameAction(b, a)]).toEqual([same, same]);
  });

});
