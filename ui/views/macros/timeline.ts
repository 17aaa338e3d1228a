// The timeline chart's content, drawing-free: one lane per input in order of first
// appearance, bars from press to release, ticks, the gap and the time axis, in chart units.
import type { MacroStep, MouseButton, WheelDirection } from "../../formats";
import type { Playback } from "../../model";

export const CHART_WIDTH = 700;
export const LABEL_WIDTH = 92;
export const TOP_MARGIN = 4;
export const LANE_HEIGHT = 20;
export const AXIS_HEIGHT = 18;
export const BAR_HEIGHT = 12;
export const BAR_MIN_WIDTH = 2;
export const TICK_WIDTH = 2.5;
export const TICK_HEIGHT = 14;

const LABEL_KEEP = 13;
const LABEL_MAX = 14;
const AXIS_STEPS_MS = [1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000, 10_000];
const AXIS_FALLBACK_MS = 20_000;
const AXIS_MAX_PARTS = 8;

export type LaneInput =
  | { t: "key"; code: string }
  | { t: "mouse"; button: MouseButton }
  | { t: "wheel"; dir: WheelDirection };

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** A bar or a tick, on the lane of that index. */
export interface Mark extends Rect {
  lane: number;
}

export interface Lane {
  input: LaneInput;
  /** The lane's band, full width. */
  band: Rect;
}

export interface Timeline {
  width: number;
  height: number;
  lanes: Lane[];
  bars: Mark[];
  ticks: Mark[];
  gap: Rect | null;
  /** Grid lines: x and the time they mark. */
  marks: Array<{ x: number; ms: number }>;
  /** The sum of the delays. */
  totalMs: number;
  spanMs: number;
}

/** The first grid step that cuts the span into at most 8 parts. */
export function axisStep(spanMs: number): number {
  return AXIS_STEPS_MS.find((step) => spanMs / step <= AXIS_MAX_PARTS) ?? AXIS_FALLBACK_MS;
}

/** A lane label longer than 14 characters keeps 13 and an ellipsis. */
export function cutLabel(label: string): string {
  const chars = Array.from(label);
  return chars.length > LABEL_MAX ? chars.slice(0, LABEL_KEEP).join("") + "…" : label;
}

type InputStep = Exclude<MacroStep, { t: "delay" }>;

/** What tells the inputs of a kind apart: the key, the button or the direction. */
const inputName = (step: InputStep): string => (step.t === "key" ? step.code : step.t === "mouse" ? step.button : step.dir);

function laneInput(step: InputStep): LaneInput {
  if (step.t === "key") return { t: "key", code: step.code };
  if (step.t === "mouse") return { t: "mouse", button: step.button };
  return { t: "wheel", dir: step.dir };
}

export function timelineOf(steps: readonly MacroStep[], playback: Playback): Timeline {
  // Lanes by kind, then by name: no key text made for each step of a long macro.
  const lanes: Record<InputStep["t"], Map<string, number>> = { key: new Map(), mouse: new Map(), wheel: new Map() };
  const inputs: LaneInput[] = [];
  const spans: Array<{ lane: number; from: number; to: number }> = [];
  const marks: Array<{ lane: number; at: number }> = [];
  /** When each lane's input went down; undefined while it is up. */
  const downAt: Array<number | undefined> = [];
  let now = 0;

  for (const step of steps) {
    if (step.t === "delay") {
      now += Number.isFinite(step.ms) && step.ms > 0 ? step.ms : 0;
      continue;
    }
    const ofKind = lanes[step.t];
    if (ofKind === undefined) continue; // a kind this version does not know
    let lane = ofKind.get(inputName(step));
    if (lane === undefined) {
      lane = inputs.length;
      ofKind.set(inputName(step), lane);
      inputs.push(laneInput(step));
    }
    const from = downAt[lane];
    if (step.t === "wheel") marks.push({ lane, at: now });
    else if (step.down) {
      if (from === undefined) downAt[lane] = now;
    } else if (from !== undefined) {
      spans.push({ lane, from, to: now });
      downAt[lane] = undefined;
    } else marks.push({ lane, at: now });
  }

  const totalMs = now;
  const end = Math.max(totalMs, 1);
  downAt.forEach((from, lane) => from !== undefined && spans.push({ lane, from, to: end }));
  const gapMs = playback.mode !== "once" && playback.gapMs > 0 ? playback.gapMs : 0;
  const spanMs = end + gapMs;

  const scale = (CHART_WIDTH - LABEL_WIDTH) / spanMs;
  const x = (ms: number) => LABEL_WIDTH + ms * scale;
  const laneTop = (lane: number) => TOP_MARGIN + lane * LANE_HEIGHT;
  const plotHeight = inputs.length * LANE_HEIGHT;
  const step = axisStep(spanMs);
  const gridMarks: Timeline["marks"] = [];
  for (let ms = 0; ms <= spanMs; ms += step) gridMarks.push({ x: x(ms), ms });

  return {
    width: CHART_WIDTH,
    height: TOP_MARGIN + plotHeight + AXIS_HEIGHT,
    lanes: inputs.map((input, lane) => ({ input, band: { x: 0, y: laneTop(lane), width: CHART_WIDTH, height: LANE_HEIGHT } })),
    bars: spans.map(({ lane, from, to }) => ({
      lane,
      x: x(from),
      y: laneTop(lane) + (LANE_HEIGHT - BAR_HEIGHT) / 2,
      width: Math.max(BAR_MIN_WIDTH, (to - from) * scale),
      height: BAR_HEIGHT,
    })),
    ticks: marks.map(({ lane, at }) => ({
      lane,
      x: x(at) - TICK_WIDTH / 2,
      y: laneTop(lane) + (LANE_HEIGHT - TICK_HEIGHT) / 2,
      width: TICK_WIDTH,
      height: TICK_HEIGHT,
    })),
    gap: gapMs > 0 ? { x: x(end), y: TOP_MARGIN, width: gapMs * scale, height: plotHeight } : null,
    marks: gridMarks,
    totalMs,
    spanMs,
  };
}
