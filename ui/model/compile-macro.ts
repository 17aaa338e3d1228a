import {
  encodeStream, fitsLatin1, keyUsage, MACRO_NAME_MAX_CHARS, mouseButtonCode, TRAILING_UNIT_MS,
  type Bytes, type KeyStep, type MacroEvent, type MouseStep, type PlaybackMode, type StepBody,
} from "../formats";
import type { Playback } from "./types";

// A macro turned into the event stream and playback fields of a macro struct.

export type IssueLevel = "bad" | "warn" | "info";

/** In the order the views list them. */
const ISSUE_LEVELS = {
  "fw.wheelStep": "bad",
  "fw.mouse45": "warn",
  "fw.unknownKey": "bad",
  "fw.tailUnconfirmed": "info",
  "fw.modeUnconfirmed": "info",
  "fw.empty": "warn",
  "fw.tooLong": "bad",
  "fw.nameCut": "info",
} as const satisfies Record<string, IssueLevel>;

export type IssueKey = keyof typeof ISSUE_LEVELS;

export interface Issue {
  level: IssueLevel;
  key: IssueKey;
  /** How many steps are concerned, for the issues that count them. */
  n?: number;
}

/** The longest stream the compiler writes: the area keeps room for an end pair. */
export const MAX_STREAM_BYTES = 958;

/** What a macro is compiled from: a library macro, or one generated for a shortcut. */
export interface MacroSource {
  name: string;
  steps: readonly StepBody[];
  playback: Playback;
}

export interface CompiledMacro {
  mode: PlaybackMode;
  repeatCount: number;
  stream: Bytes;
  issues: Issue[];
}

export interface StepEvents {
  events: MacroEvent[];
  /** Waits before the first event. */
  leadMs: number;
  /** Waits after the last event. */
  trailingMs: number;
  wheelSteps: number;
  backForwardSteps: number;
  unknownSteps: number;
}

const whole = (value: unknown): number =>
  typeof value === "number" && Number.isFinite(value) && value > 0 ? Math.floor(value) : 0;

/** The input code of a step, or undefined when the mouse cannot play it. */
function stepCode(step: KeyStep | MouseStep): number | undefined {
  if (step.t === "mouse") return mouseButtonCode(step.button);
  return typeof step.code === "string" ? keyUsage(step.code) : undefined;
}

export function stepsToEvents(steps: readonly StepBody[]): StepEvents {
  const out: StepEvents = { events: [], leadMs: 0, trailingMs: 0, wheelSteps: 0, backForwardSteps: 0, unknownSteps: 0 };
  let pending = 0;
  for (const step of steps) {
    if (step.t === "delay") {
      if (out.events.length > 0) pending += whole(step.ms);
      else out.leadMs += whole(step.ms);
      continue;
    }
    // Wheel notches are skipped; the waits on both sides of one still add up.
    if (step.t === "wheel") {
      out.wheelSteps++;
      continue;
    }
    // Keys without a code, and steps of a kind this version does not know, are skipped.
    const code = step.t === "key" || step.t === "mouse" ? stepCode(step) : undefined;
    if (code === undefined) {
      out.unknownSteps++;
      continue;
    }
    if (step.t === "mouse" && (step.button === "back" || step.button === "forward")) out.backForwardSteps++;
    const previous = out.events.at(-1);
    if (previous) previous.waitAfterMs = pending;
    pending = 0;
    out.events.push({ code, release: !step.down, waitAfterMs: 0 });
  }
  out.trailingMs = pending;
  return out;
}

export function isLooping(playback: Playback): boolean {
  const { mode } = playback;
  return mode === "hold" || mode === "toggle" || (mode === "repeat" && repeatCount(playback) > 1);
}

function repeatCount(playback: Playback): number {
  return playback.mode === "repeat" ? Math.max(1, whole(playback.count)) : 1;
}

/**
 * Where a looping macro keeps its pause: 20 ms trailing units plus a first-event wait of
 * 1 to 20 ms, which is played before every pass.
 */
function splitPause(pauseMs: number): { firstWaitMs: number; trailingCount: number } {
  if (pauseMs <= 0) return { firstWaitMs: 1, trailingCount: 0 };
  const trailingCount = Math.floor((pauseMs - 1) / TRAILING_UNIT_MS);
  return { firstWaitMs: pauseMs - TRAILING_UNIT_MS * trailingCount, trailingCount };
}

export function compileMacro(macro: MacroSource): CompiledMacro {
  const converted = stepsToEvents(macro.steps);
  const { mode } = macro.playback;
  const found = new Map<IssueKey, number | undefined>();
  if (converted.wheelSteps > 0) found.set("fw.wheelStep", converted.wheelSteps);
  if (converted.backForwardSteps > 0) found.set("fw.mouse45", converted.backForwardSteps);
  if (converted.unknownSteps > 0) found.set("fw.unknownKey", converted.unknownSteps);

  const { firstWaitMs, trailingCount } = isLooping(macro.playback)
    ? splitPause(converted.trailingMs + whole(macro.playback.gapMs) + converted.leadMs)
    : { firstWaitMs: Math.max(converted.leadMs, 1), trailingCount: 0 };
  if (trailingCount > 0) found.set("fw.tailUnconfirmed", undefined);
  if (mode === "hold" || mode === "toggle") found.set("fw.modeUnconfirmed", undefined);
  if (converted.events.length === 0) found.set("fw.empty", undefined);

  const stream = encodeStream(converted.events, firstWaitMs, trailingCount);
  if (stream.length > MAX_STREAM_BYTES) found.set("fw.tooLong", undefined);
  if (!fitsLatin1(macro.name, MACRO_NAME_MAX_CHARS)) found.set("fw.nameCut", undefined);

  const issues = (Object.keys(ISSUE_LEVELS) as IssueKey[])
    .filter((key) => found.has(key))
    .map((key): Issue => {
      const n = found.get(key);
      return n === undefined ? { level: ISSUE_LEVELS[key], key } : { level: ISSUE_LEVELS[key], key, n };
    });
  return {
    mode: mode === "hold" ? 1 : mode === "toggle" ? 2 : 0,
    repeatCount: repeatCount(macro.playback),
    stream,
    issues,
  };
}

export function hasIssue(macro: CompiledMacro, key: IssueKey): boolean {
  return macro.issues.some((issue) => issue.key === key);
}
