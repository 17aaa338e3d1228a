import { afterEach, describe, expect, it } from "vitest";
import { setLang } from "../../i18n";
import { macroFromTemplate, type Macro } from "../../model";
import { expectedPeriod } from "./comparison";
import { keyInput, mouseInput, wheelDirection, wheelInput, type Input } from "./inputs";
import { createTestLog, LOG_LIMIT, logText, type EventKind, type TestLog } from "./log";
import { measureLog } from "./measures";
import { barHeight, logRow, readout } from "./readout";

afterEach(() => setLang("en"));

const LEFT = mouseInput(0);
const KEY_E = keyInput("KeyE");
const WHEEL_DOWN = wheelInput("down");

type Entry = readonly [t: number, kind: EventKind, input: Input];

function logOf(entries: readonly Entry[]): TestLog {
  const log = createTestLog();
  for (const [t, kind, input] of entries) log.add({ t, kind, input: input.id, label: input.label });
  return log;
}

/** `count` clicks of `input`, `every` ms apart from `from`, each held `hold` ms. */
const clicks = (input: Input, count: number, every: number, hold: number, from = 1000): Entry[] =>
  Array.from({ length: count }, (_, i): Entry[] => [
    [from + i * every, "down", input],
    [from + i * every + hold, "up", input],
  ]).flat();

const notches = (count: number, every: number): Entry[] =>
  Array.from({ length: count }, (_, i): Entry => [500 + i * every, "wheel", WHEEL_DOWN]);

const shown = (entries: readonly Entry[], expected: number | null = null) => {
  const log = logOf(entries);
  return readout(log, measureLog(log.events), expected);
};

describe("measures", () => {
  it.each([
    {
      name: "ten clicks 100 ms apart, held 15 ms",
      entries: clicks(LEFT, 10, 100, 15),
      texts: { events: "20", main: "Left click", period: "100.0", rate: "10.0", jitter: "0.0", minmax: "100.0 – 100.0", hold: "15.0" },
      bars: 9,
    },
    {
      name: "one interval: no jitter yet",
      entries: clicks(LEFT, 2, 100, 15),
      texts: { events: "4", period: "100.0", rate: "10.0", jitter: "—", minmax: "100.0 – 100.0", hold: "15.0" },
      bars: 1,
    },
    {
      name: "intervals of 90 and 110 ms: σ over the population",
      entries: [[0, "down", LEFT], [90, "down", LEFT], [200, "down", LEFT]] as Entry[],
      texts: { events: "3", period: "100.0", jitter: "10.0", minmax: "90.0 – 110.0", hold: "—" },
      bars: 2,
    },
    {
      name: "ten wheel notches are ten presses and nine intervals",
      entries: notches(10, 20),
      texts: { events: "10", main: "Wheel down", period: "20.0", rate: "50.0", hold: "—" },
      bars: 9,
    },
    {
      name: "a release whose press came before the log measures no press length",
      entries: [[0, "up", KEY_E], [50, "down", KEY_E], [60, "up", KEY_E], [70, "up", KEY_E]] as Entry[],
      texts: { main: "E", period: "—", rate: "—", minmax: "—", hold: "15.0" },
      bars: 0,
    },
    {
      name: "an empty log",
      entries: [],
      texts: { events: "0", main: "—", period: "—", rate: "—", jitter: "—", minmax: "—", hold: "—", diff: "—", scale: "" },
      bars: 0,
    },
  ])("$name", ({ entries, texts, bars }) => {
    const r = shown(entries);
    expect(r.texts).toMatchObject(texts);
    expect(r.bars).toHaveLength(bars);
  });

  it("ranks inputs by presses; equal ones keep the order they first appeared in", () => {
    const ranking = (entries: readonly Entry[]) => measureLog(logOf(entries).events).ranking.map((x) => x.label);
    expect(ranking([[0, "up", LEFT], [1, "down", KEY_E], [2, "down", LEFT], [3, "wheel", WHEEL_DOWN]])).toEqual(["Left click", "E", "Wheel down"]);
    expect(ranking([[0, "down", KEY_E], [1, "down", LEFT], [2, "down", LEFT]])).toEqual(["Left click", "E"]);
  });

  it("lists the first 8 inputs with their presses and mean interval, and the last 40 events newest first", () => {
    const keys = "ABCDEFGHIJ".split("").map((c) => keyInput("Key" + c));
    const r = shown([...clicks(LEFT, 25, 10, 2), ...keys.map((k, i): Entry => [2000 + i, "down", k])]);
    expect(r.inputs).toHaveLength(8);
    expect(r.inputs[0]).toEqual({ label: "Left click", presses: "×25", mean: "10.0 ms" });
    expect(r.inputs[1]).toEqual({ label: "A", presses: "×1", mean: "—" });
    expect(r.rows).toHaveLength(40);
    expect(logRow(r.rows[0]!, r.origin)).toEqual({ time: "1,009.0", arrow: "↓", label: "J" });
    expect(logRow(r.rows.at(-1)!, r.origin)).toEqual({ time: "100.0", arrow: "↓", label: "Left click" });
  });

  it("charts the last 60 intervals against the larger of the longest and 1.5 × the expected period", () => {
    const r = shown(clicks(LEFT, 70, 100, 10), 100);
    expect(r.bars).toHaveLength(60);
    expect(r.bars[0]).toMatchObject({ at: { t: 1000 + 10 * 100 }, ms: 100 });
    expect([r.scale, barHeight(r.bars[0]!.ms, r.scale), r.line, r.texts.scale]).toEqual([150, "66.67%", "66.67%", "150 ms"]);

    const slow = shown([[0, "down", LEFT], [1, "down", LEFT], [301, "down", LEFT]], 100);
    expect(slow.bars.map((b) => barHeight(b.ms, slow.scale))).toEqual(["2.00%", "100.00%"]);
    expect(slow.line).toBe("33.33%");
    expect(shown(clicks(LEFT, 3, 100, 10)).line).toBeNull();
  });
});

describe("comparison with a macro", () => {
  const loop = (mode: Macro["playback"]["mode"], gapMs: number): Macro => {
    const macro = macroFromTemplate("autoclick"); // a 10 ms click
    return { ...macro, playback: { mode, count: 3, gapMs } };
  };

  it.each([
    { period: 104.5, expected: 100, diff: "+4.5 ms", tone: "good" },
    { period: 105.5, expected: 100, diff: "+5.5 ms", tone: "bad" },
    { period: 95.5, expected: 100, diff: "-4.5 ms", tone: "good" },
    { period: 22.5, expected: 20, diff: "+2.5 ms", tone: "bad" },
    { period: 21.5, expected: 20, diff: "+1.5 ms", tone: "good" },
    { period: 99.96, expected: 100, diff: "+0.0 ms", tone: "good" },
  ])("$period ms measured against $expected ms: $diff, $tone", ({ period, expected, diff, tone }) => {
    const r = shown([[0, "down", LEFT], [period, "down", LEFT]], expected);
    expect([r.texts.diff, r.diffTone]).toEqual([diff, tone]);
  });

  it("expects a looping macro's cycle, and nothing of a macro played once", () => {
    expect(expectedPeriod(loop("hold", 90))).toBe(100);
    expect(expectedPeriod(loop("repeat", 40))).toBe(50);
    expect(expectedPeriod(loop("toggle", 0))).toBe(10);
    expect(expectedPeriod(loop("once", 90))).toBeNull();
    const r = shown(clicks(LEFT, 3, 100, 10), expectedPeriod(loop("once", 90)));
    expect([r.texts.diff, r.diffTone, r.line]).toEqual(["—", null, null]);
  });
});

describe("log", () => {
  it("keeps the last 2000 events, times still counted from the first one logged", () => {
    const log = logOf(clicks(LEFT, LOG_LIMIT / 2 + 1, 100, 15, 1000));
    expect(log.events).toHaveLength(LOG_LIMIT);
    expect(log.events[0]).toMatchObject({ t: 1100, kind: "down" });
    expect(log.origin).toBe(1000);
    expect(logText(log).split("\n")[0]).toBe("100.00\tdown\tLeft click");

    log.clear();
    log.add({ t: 5000, kind: "wheel", input: WHEEL_DOWN.id, label: WHEEL_DOWN.label });
    expect(log.origin).toBe(5000);
  });

  it("copies one tab-separated line per event, oldest first, with a point as decimal mark in every language", () => {
    setLang("fr");
    const log = logOf([[1000.25, "down", mouseInput(0)], [1012.5, "up", mouseInput(0)], [1230.125, "wheel", wheelInput("up")]]);
    expect(logText(log)).toBe("0.00\tdown\tClic gauche\n12.25\tup\tClic gauche\n229.88\twheel\tMolette haut");
  });
});

describe("inputs", () => {
  it("names mouse buttons by number, those past the fifth on from Button 5", () => {
    expect([0, 1, 2, 3, 4, 5].map(mouseInput)).toEqual([
      { id: "m:left", label: "Left click" },
      { id: "m:middle", label: "Middle click" },
      { id: "m:right", label: "Right click" },
      { id: "m:back", label: "Button 4" },
      { id: "m:forward", label: "Button 5" },
      { id: "m:b5", label: "Button 6" },
    ]);
  });

  it.each([
    [-3, 1, "left"],
    [2, -1, "right"],
    [0, 3, "down"],
    [1, -1, "up"],
    [0, 0, null],
  ] as const)("a wheel moved by (%d, %d) goes %s", (dx, dy, dir) => {
    expect(wheelDirection(dx, dy)).toBe(dir);
  });
});
