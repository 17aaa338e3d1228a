// What a recording makes of each input, drawing- and listener-free: the step it records,
// the delay before it, and the inputs it drops. The caller owns the clock and the macro.
import type { MouseButton, StepBody, WheelDirection } from "../../formats";

/** The delay between two inputs when "Record the delays" is off. */
export const FIXED_DELAY_MS = 20;

export type RecordedInput =
  | { kind: "key"; code: string; down: boolean; repeat: boolean }
  | { kind: "mouse"; button: number; down: boolean }
  | { kind: "wheel"; dx: number; dy: number };

export interface TakeContext {
  /** Monotonic time in ms, fractions allowed. */
  now: number;
  /** Whether the macro holds a step already: only then does a delay come first. */
  macroHasSteps: boolean;
  recordDelays: boolean;
}

const BUTTONS_BY_NUMBER: readonly MouseButton[] = ["left", "middle", "right", "back", "forward"];

export const mouseButtonOf = (button: number): MouseButton => BUTTONS_BY_NUMBER[button] ?? "left";

/** The larger delta decides: horizontal positive is right, vertical positive is down. */
export function wheelDirection(dx: number, dy: number): WheelDirection {
  if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? "right" : "left";
  return dy > 0 ? "down" : "up";
}

export class RecordingSession {
  private last: number;
  // Keys pressed during this recording. A press of a key already down (its auto-repeat)
  // is dropped, and so is a release of one pressed before the recording began, such as
  // the Enter key that started it. Mouse buttons are taken as they come: a button
  // released outside the zone is pressed again inside it.
  private readonly held = new Set<string>();

  constructor(startedAt: number) {
    this.last = startedAt;
  }

  /** "end" for Escape; otherwise the steps to append (none when the input is dropped). */
  take(input: RecordedInput, ctx: TakeContext): "end" | StepBody[] {
    const step = this.stepOf(input);
    if (step === "end" || step === null) return step ?? [];
    const elapsed = ctx.now - this.last;
    this.last = ctx.now;
    if (!ctx.macroHasSteps) return [step];
    const ms = ctx.recordDelays ? Math.max(1, Math.round(elapsed)) : FIXED_DELAY_MS;
    return [{ t: "delay", ms }, step];
  }

  private stepOf(input: RecordedInput): StepBody | "end" | null {
    if (input.kind === "wheel") {
      return input.dx === 0 && input.dy === 0 ? null : { t: "wheel", dir: wheelDirection(input.dx, input.dy) };
    }
    if (input.kind === "key") {
      if (input.code === "Escape") return input.down ? "end" : null;
      if (input.code === "" || (input.down && input.repeat)) return null;
      return this.follow(input.code, input.down) ? { t: "key", code: input.code, down: input.down } : null;
    }
    return { t: "mouse", button: mouseButtonOf(input.button), down: input.down };
  }

  /** Whether a key's press or release changes what is held, and so is recorded. */
  private follow(code: string, down: boolean): boolean {
    if (down === this.held.has(code)) return false;
    if (down) this.held.add(code);
    else this.held.delete(code);
    return true;
  }
}
