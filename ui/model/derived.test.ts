import { describe, expect, it } from "vitest";
import type { StepBody } from "../formats";
import { macroFigures } from "./derived";
import { withStepIds } from "./ids";
import type { Macro, MacroMode } from "./types";

const macro = (mode: MacroMode, steps: StepBody[], count = 1, gapMs = 0): Macro => ({
  id: "m", name: "m", group: "g", steps: withStepIds(steps), playback: { mode, count, gapMs }, runOn: "device",
});

const steps: StepBody[] = [
  { t: "key", code: "KeyA", down: true }, { t: "delay", ms: 30 },
  { t: "mouse", button: "left", down: true }, { t: "key", code: "KeyA", down: false },
  { t: "wheel", dir: "up" }, { t: "delay", ms: 20 }, { t: "key", code: "KeyB", down: true },
];

describe("figures of a macro", () => {
  it.each([
    [macro("once", steps, 5, 100), { totalDelayMs: 50, cycleMs: 50, totalMs: 50, unreleased: 2 }],
    [macro("repeat", steps, 3, 100), { totalDelayMs: 50, cycleMs: 150, totalMs: 350, unreleased: 2 }],
    [macro("repeat", steps, 1, 100), { totalDelayMs: 50, cycleMs: 150, totalMs: 50, unreleased: 2 }],
    [macro("hold", [], 1, 90), { totalDelayMs: 0, cycleMs: 90, totalMs: null, unreleased: 0 }],
    [macro("toggle", steps, 1, 10), { totalDelayMs: 50, cycleMs: 60, totalMs: null, unreleased: 2 }],
  ])("%#", (m, expected) => {
    expect(macroFigures(m)).toEqual(expected);
  });
});
