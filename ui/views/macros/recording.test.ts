import { describe, expect, it } from "vitest";
import type { StepBody } from "../../formats";
import { RecordingSession, type RecordedInput } from "./recording";

const key = (code: string, down: boolean, repeat = false): RecordedInput => ({ kind: "key", code, down, repeat });
const mouse = (button: number, down: boolean): RecordedInput => ({ kind: "mouse", button, down });
const wheel = (dx: number, dy: number): RecordedInput => ({ kind: "wheel", dx, dy });

/** Feeds timed inputs to a recording that started at 1000 into a macro holding `existing` steps. */
function record(inputs: Array<[at: number, RecordedInput]>, opts: { recordDelays?: boolean; existing?: number } = {}) {
  const session = new RecordingSession(1000);
  const steps: StepBody[] = [];
  let ended = false;
  for (const [at, input] of inputs) {
    const taken = session.take(input, {
      now: 1000 + at,
      macroHasSteps: (opts.existing ?? 0) + steps.length > 0,
      recordDelays: opts.recordDelays ?? true,
    });
    if (taken === "end") {
      ended = true;
      break;
    }
    steps.push(...taken);
  }
  return { steps, ended };
}

const down = (code: string): StepBody => ({ t: "key", code, down: true });
const up = (code: string): StepBody => ({ t: "key", code, down: false });
const wait = (ms: number): StepBody => ({ t: "delay", ms });

describe("a recording", () => {
  it.each<[string, Array<[number, RecordedInput]>, { recordDelays?: boolean; existing?: number }, StepBody[]]>([
    [
      "delays off: A then B, 20 ms between every event",
      [[5, key("KeyA", true)], [90, key("KeyA", false)], [400, key("KeyB", true)], [431, key("KeyB", false)]],
      { recordDelays: false },
      [down("KeyA"), wait(20), up("KeyA"), wait(20), down("KeyB"), wait(20), up("KeyB")],
    ],
    [
      "delays on: measured, rounded to whole ms, at least 1",
      [[5, key("KeyA", true)], [90.6, key("KeyA", false)], [90.7, key("KeyB", true)]],
      {},
      [down("KeyA"), wait(86), up("KeyA"), wait(1), down("KeyB")],
    ],
    [
      "appending: the first delay is the time since the recording began",
      [[250.4, key("KeyQ", true)]],
      { existing: 3 },
      [wait(250), down("KeyQ")],
    ],
    [
      "a held key's auto-repeats give one press",
      [[0, key("KeyW", true)], [30, key("KeyW", true, true)], [60, key("KeyW", true, true)], [100, key("KeyW", false)]],
      {},
      [down("KeyW"), wait(100), up("KeyW")],
    ],
    [
      "modifiers are recorded like other keys",
      [[0, key("ShiftLeft", true)], [10, key("KeyA", true)], [20, key("KeyA", false)], [30, key("ShiftLeft", false)]],
      { recordDelays: false },
      [down("ShiftLeft"), wait(20), down("KeyA"), wait(20), up("KeyA"), wait(20), up("ShiftLeft")],
    ],
    [
      "a release of a key pressed before the recording (the Enter that started it) is dropped",
      [[3, key("Enter", false)], [50, key("KeyA", true)]],
      {},
      [down("KeyA")],
    ],
    [
      "mouse buttons by number, any other number a left button",
      [[0, mouse(0, true)], [10, mouse(0, false)], [20, mouse(2, true)], [30, mouse(1, true)], [40, mouse(3, true)], [50, mouse(4, true)], [60, mouse(9, true)]],
      {},
      [
        { t: "mouse", button: "left", down: true }, wait(10), { t: "mouse", button: "left", down: false }, wait(10),
        { t: "mouse", button: "right", down: true }, wait(10), { t: "mouse", button: "middle", down: true }, wait(10),
        { t: "mouse", button: "back", down: true }, wait(10), { t: "mouse", button: "forward", down: true }, wait(10),
        { t: "mouse", button: "left", down: true },
      ],
    ],
    [
      "mouse buttons as they come: a release outside the zone is missed, the next press inside is not",
      [[0, mouse(0, true)], [205, mouse(0, true)], [260, mouse(0, false)], [300, mouse(2, false)]],
      {},
      [
        { t: "mouse", button: "left", down: true }, wait(205), { t: "mouse", button: "left", down: true }, wait(55),
        { t: "mouse", button: "left", down: false }, wait(40), { t: "mouse", button: "right", down: false },
      ],
    ],
    [
      "wheel steps by the larger delta: (−3, 1) is left",
      [[0, wheel(-3, 1)], [5, wheel(0, 120)], [10, wheel(2, -1)], [15, wheel(0, -4)], [20, wheel(0, 0)]],
      { recordDelays: false },
      [{ t: "wheel", dir: "left" }, wait(20), { t: "wheel", dir: "down" }, wait(20), { t: "wheel", dir: "right" }, wait(20), { t: "wheel", dir: "up" }],
    ],
  ])("%s", (_, inputs, opts, expected) => {
    expect(record(inputs, opts)).toEqual({ steps: expected, ended: false });
  });

  it("ends on Escape, which is never recorded, and a dropped input does not move the clock", () => {
    const result = record([[10, key("KeyA", true)], [40, key("Enter", false)], [60, key("KeyA", false)], [70, key("Escape", true)], [80, key("KeyB", true)]]);
    expect(result).toEqual({ steps: [down("KeyA"), wait(50), up("KeyA")], ended: true });
  });
});
