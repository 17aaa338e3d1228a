import { afterEach, describe, expect, it } from "vitest";
import type { StepBody } from "../../formats";
import { setLang } from "../../i18n";
import { createStore, withStepIds, type Macro, type MacroMode } from "../../model";
import { figuresOf, macroSummary, playbackFigures } from "./summary";

const macro = (mode: MacroMode, delays: number[], count = 1, gapMs = 0): Macro => ({
  id: "m", name: "m", group: "g", runOn: "device", playback: { mode, count, gapMs },
  steps: withStepIds(delays.flatMap((ms): StepBody[] => [{ t: "key", code: "KeyA", down: true }, { t: "delay", ms }])),
});

afterEach(() => setLang("en"));

describe("a macro's summary and figures", () => {
  it.each<[string, Macro, string, { cycle: string; rate: string; total: string }]>([
    ["once", macro("once", [40, 10], 5, 500), "50 ms", { cycle: "50 ms", rate: "—", total: "50 ms" }],
    ["repeat 3 × 120 + 2 × 30", macro("repeat", [120], 3, 30), "×3 · 420 ms", { cycle: "120 ms", rate: "6.7/s", total: "420 ms" }],
    ["hold 10 + 90", macro("hold", [10], 1, 90), "∞ · 10.0/s", { cycle: "10 ms", rate: "10.0/s", total: "∞" }],
    ["toggle without a cycle", macro("toggle", [], 1, 0), "—", { cycle: "0 ms", rate: "—", total: "∞" }],
    ["long once, grouped", macro("once", [1500]), "1,500 ms", { cycle: "1,500 ms", rate: "—", total: "1,500 ms" }],
  ])("%s", (_, m, summary, figures) => {
    expect(macroSummary(m)).toBe(summary);
    expect(playbackFigures(m)).toEqual(figures);
  });

  it("writes numbers the French way", () => {
    setLang("fr");
    expect(macroSummary(macro("hold", [10], 1, 90))).toBe("∞ · 10,0/s");
    expect(macroSummary(macro("repeat", [1500], 2, 0))).toBe("×2 · 3\u202f000 ms");
  });
});

describe("figures shared within a render", () => {
  it("follow a step edited in place", () => {
    const store = createStore({ saveConfig: () => {} });
    store.addMacro(macro("once", [40, 10]));
    const shown = () => figuresOf(store, store.macro("m")!).totalDelayMs;
    expect(shown()).toBe(50);
    store.updateMacro("m", (m) => void ((m.steps[1] as { ms: number }).ms = 100));
    expect(shown()).toBe(110);
  });
});
