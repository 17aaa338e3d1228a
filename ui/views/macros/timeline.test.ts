import { describe, expect, it } from "vitest";
import type { StepBody } from "../../formats";
import { withStepIds, type Playback } from "../../model";
import { axisStep, CHART_WIDTH, cutLabel, LABEL_WIDTH, timelineOf } from "./timeline";

const once: Playback = { mode: "once", count: 1, gapMs: 0 };

describe("the time axis step", () => {
  it.each([
    [1, 1], [8, 1], [9, 2], [40, 5], [450, 100], [400, 50], [1600, 200], [2000, 250], [2001, 500],
    [80_000, 10_000], [80_001, 20_000], [600_000, 20_000],
  ])("a span of %d ms uses %d ms", (span, step) => {
    expect(axisStep(span)).toBe(step);
  });
});

describe("lane labels", () => {
  it.each([
    ["Left click", "Left click"],
    ["Exactly 14 chr", "Exactly 14 chr"],
    ["Fifteen chars!!", "Fifteen chars…"],
  ])("%s → %s", (label, shown) => expect(cutLabel(label)).toBe(shown));
});

describe("the timeline of a macro", () => {
  const steps: StepBody[] = [
    { t: "key", code: "KeyA", down: true },
    { t: "delay", ms: 100 },
    { t: "mouse", button: "left", down: true },
    { t: "wheel", dir: "up" },
    { t: "delay", ms: 100 },
    { t: "key", code: "KeyA", down: false },
    { t: "mouse", button: "right", down: false },
    { t: "delay", ms: 200 },
  ];
  const unit = (CHART_WIDTH - LABEL_WIDTH) / 450; // span: 400 ms of delays and a 50 ms gap
  const tl = timelineOf(withStepIds(steps), { mode: "hold", count: 1, gapMs: 50 });

  it("has one lane per input in order of first appearance, 20 units each below a 4-unit margin", () => {
    expect(tl.lanes.map((l) => l.input)).toEqual([
      { t: "key", code: "KeyA" }, { t: "mouse", button: "left" }, { t: "wheel", dir: "up" }, { t: "mouse", button: "right" },
    ]);
    expect(tl.lanes.map((l) => l.band.y)).toEqual([4, 24, 44, 64]);
    expect(tl.height).toBe(4 + 4 * 20 + 18);
  });

  it("draws a bar from press to release, an open press to the end, ticks for the wheel and a lone release", () => {
    expect(tl.bars.map((b) => [b.lane, b.x, b.width])).toEqual([
      [0, LABEL_WIDTH, 200 * unit],
      [1, LABEL_WIDTH + 100 * unit, 300 * unit],
    ]);
    expect(tl.bars.every((b) => b.height === 12)).toBe(true);
    expect(tl.ticks.map((t) => [t.lane, t.x + t.width / 2, t.width, t.height])).toEqual([
      [2, LABEL_WIDTH + 100 * unit, 2.5, 14],
      [3, LABEL_WIDTH + 200 * unit, 2.5, 14],
    ]);
  });

  it("shades the gap after the sequence and marks the axis every 100 ms of the 450 ms span", () => {
    expect([tl.totalMs, tl.spanMs]).toEqual([400, 450]);
    expect(tl.gap).toEqual({ x: LABEL_WIDTH + 400 * unit, y: 4, width: 50 * unit, height: 80 });
    expect(tl.marks.map((m) => m.ms)).toEqual([0, 100, 200, 300, 400]);
  });

  it("gives a bar of no length 2 units, spans at least 1 ms, and has no gap when played once", () => {
    const tap = timelineOf(withStepIds([{ t: "key", code: "KeyE", down: true }, { t: "key", code: "KeyE", down: false }]), { ...once, gapMs: 90 });
    expect([tap.spanMs, tap.gap, tap.bars[0]!.width]).toEqual([1, null, 2]);
  });
});
