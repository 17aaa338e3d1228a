import {
  decodeMacroStruct, entryKind, keyName, mouseButtonOfCode,
  type Action, type DecodedMacroStruct, type DecodedStream, type Entry, type MacroStep, type StepBody,
} from "../formats";
import { newId, withStepIds } from "./ids";
import type { Macro, MacroMode } from "./types";

// Records read from the mouse turned back into actions and macros.

export interface DecodedMacro extends DecodedMacroStruct {
  steps: MacroStep[];
}

/**
 * The lead wait becomes a delay only above the encoder's 1 ms minimum; the trailing
 * wait is not a step (it is the loop pause).
 */
function streamSteps({ events, leadMs }: DecodedStream): StepBody[] {
  const steps: StepBody[] = leadMs > 1 ? [{ t: "delay", ms: leadMs }] : [];
  events.forEach((event, i) => {
    const button = mouseButtonOfCode(event.code);
    const down = !event.release;
    steps.push(button ? { t: "mouse", button, down } : { t: "key", code: keyName(event.code), down });
    if (i < events.length - 1 && event.waitAfterMs > 0) steps.push({ t: "delay", ms: event.waitAfterMs });
  });
  return steps;
}

export function decodeMacro(bytes: ArrayLike<number>): DecodedMacro {
  const struct = decodeMacroStruct(bytes);
  return { ...struct, steps: withStepIds(streamSteps(struct.stream)) };
}

/**
 * The pause between passes that makes the macro compile back to the stream it came
 * from: the trailing wait, plus the first-event wait when no delay step carries it.
 */
function loopGap({ leadMs, trailingMs }: DecodedStream): number {
  return trailingMs + (leadMs > 1 ? 0 : 1);
}

function importedMacro(struct: DecodedMacro, entryMode: number): Macro {
  const mode: MacroMode =
    entryMode === 1 ? "hold" : entryMode === 2 ? "toggle" : struct.repeatCount > 1 ? "repeat" : "once";
  return {
    id: newId("m"),
    name: struct.name || "Macro",
    group: struct.group || "Souris",
    steps: struct.steps,
    playback: { mode, count: Math.max(1, struct.repeatCount), gapMs: mode === "once" ? 0 : loopGap(struct.stream) },
    runOn: "device",
  };
}

export interface DecodedEntry {
  action: Action;
  /** The new macro the action plays, when the entry plays one. */
  macro?: Macro;
}

/** An entry read from the mouse, with the struct of its macro slot when that slot was read. */
export function decodeEntry(entry: Entry, struct: DecodedMacro | null): DecodedEntry {
  const kind = entryKind(entry, struct !== null);
  switch (kind.kind) {
    case "disabled":
      return { action: { kind: "fn", id: "disable" } };
    case "easyshift":
      return { action: { kind: "fn", id: "easyshift" } };
    case "mouseFunction":
      return { action: { kind: "fn", id: kind.id } };
    case "key":
      return { action: { kind: "hotkey", combo: { code: keyName(kind.usage) } } };
    case "macro": {
      const macro = importedMacro(struct!, kind.mode);
      return { action: { kind: "macro", macroId: macro.id }, macro };
    }
    case "other":
      return { action: { kind: "raw", bytes: [entry[0], entry[1], entry[2], entry[3]] } };
  }
}
