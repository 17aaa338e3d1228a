import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { StepBody } from "../../formats";
import { withStepIds, type Macro, type MacroMode } from "../../model";
import { playMacro, stepStarts, type PlayResult } from "./test-player";

const macro = (mode: MacroMode, steps: StepBody[], count = 1, gapMs = 0): Macro => ({
  id: "m", name: "m", group: "g", runOn: "device", playback: { mode, count, gapMs }, steps: withStepIds(steps),
});
const click: StepBody[] = [
  { t: "mouse", button: "left", down: true },
  { t: "delay", ms: 10 },
  { t: "mouse", button: "left", down: false },
];

let t0: number;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "performance"] });
  t0 = performance.now();
});
afterEach(() => vi.useRealTimers());

/** Plays the macro, noting each step with the time it was reached (relative to the press on Test). */
function play(m: Macro) {
  const reached: Array<[number, number]> = [];
  const ended: PlayResult[] = [];
  const player = playMacro(m, { step: (i) => reached.push([i, performance.now() - t0]), end: (r) => ended.push(r) });
  return { player, reached, ended };
}

describe("the test player", () => {
  it("starts each step at its start time, 30 ms after Test, never before it is due", () => {
    expect(stepStarts(withStepIds([...click, { t: "delay", ms: 40 }, ...click]))).toEqual([0, 0, 10, 10, 50, 50, 60]);
    const { reached, ended } = play(macro("once", [...click, { t: "delay", ms: 40 }, ...click]));
    vi.advanceTimersByTime(29.9);
    expect(reached).toEqual([]);
    vi.advanceTimersByTime(200);
    const due = [30, 30, 40, 40, 80, 80, 90];
    expect(reached.map(([i]) => i)).toEqual([0, 1, 2, 3, 4, 5, 6]);
    reached.forEach(([i, at]) => {
      expect(at).toBeGreaterThanOrEqual(due[i]!);
      expect(at).toBeLessThan(due[i]! + 3); // a fake 0 ms timer waits 1 ms
    });
    // One loop: no measured period, so no toast.
    expect(ended).toEqual([{ loops: 1, periodMs: null }]);
  });

  it("plays count loops of a repeat and measures the period from the loop starts", () => {
    const { reached, ended } = play(macro("repeat", click, 3, 30));
    vi.advanceTimersByTime(1000);
    expect(reached.filter(([i]) => i === 0).map(([, at]) => Math.floor(at))).toEqual([30, 70, 110]);
    expect(ended).toHaveLength(1);
    expect(ended[0]!.loops).toBe(3);
    expect(ended[0]!.periodMs).toBeCloseTo(40, 0);
  });

  it("loops a held macro until stopped, then reports the loops started", () => {
    const { player, reached, ended } = play(macro("hold", click, 1, 90));
    vi.advanceTimersByTime(30 + 250);
    expect(ended).toEqual([]);
    player.stop();
    player.stop();
    vi.advanceTimersByTime(1000);
    expect(reached.filter(([i]) => i === 0)).toHaveLength(3);
    expect(ended).toHaveLength(1);
    expect(ended[0]!.loops).toBe(3);
    expect(ended[0]!.periodMs).toBeCloseTo(100, 0);
  });

  it("plays a looping macro of no duration once", () => {
    const { reached, ended } = play(macro("toggle", [{ t: "key", code: "KeyA", down: true }, { t: "key", code: "KeyA", down: false }]));
    vi.advanceTimersByTime(1000);
    expect(reached.map(([i]) => i)).toEqual([0, 1]);
    expect(ended).toEqual([{ loops: 1, periodMs: null }]);
  });
});
