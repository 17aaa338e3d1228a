import {
  buildMacroStruct, comboSteps, entryIndex, functionEncoding, hasModifier, isWellFormed, keyEntry, keyUsage, macroEntry,
  type Action, type ButtonId, type Bytes, type Combo, type Entry, type Layer, type StepBody,
} from "../formats";
import { compileMacro, hasIssue, type CompiledMacro, type MacroSource } from "./compile-macro";
import type { Config, Profile } from "./types";

/** Group of the macros the compiler makes up, and of library macros without one. */
export const GENERATED_GROUP = "QUILLSPARK";
export const HOTKEY_MACRO_NAME = "Hotkey";

/**
 * What one entry of a table becomes: four bytes, a macro (its entry and struct), or
 * nothing known to write, in which case the mouse keeps its own entry and macro slot.
 */
export type CompiledSlot =
  | { kind: "entry"; entry: Entry }
  | { kind: "macro"; entry: Entry; macro: CompiledMacro; struct: Bytes }
  | { kind: "keep" };

const KEEP = { kind: "keep" } as const;

type Target = { kind: "entry"; entry: Entry } | { kind: "macro"; source: MacroSource & { group: string } } | { kind: "keep" };

function generated(name: string, steps: StepBody[]): Target {
  return { kind: "macro", source: { name, group: GENERATED_GROUP, steps, playback: { mode: "once", count: 1, gapMs: 0 } } };
}

function hotkeyTarget(combo: Combo): Target {
  const usage = keyUsage(combo.code);
  if (!hasModifier(combo) && usage !== undefined) return { kind: "entry", entry: keyEntry(usage) };
  return generated(HOTKEY_MACRO_NAME, comboSteps(combo));
}

function functionTarget(id: string): Target {
  const encoding = functionEncoding(id);
  if (encoding.via === "entry") return { kind: "entry", entry: encoding.entry };
  if (encoding.via === "macro") return generated(encoding.name, encoding.steps);
  return KEEP;
}

function actionTarget(cfg: Config, action: Action): Target {
  if (!isWellFormed(action)) return KEEP;
  switch (action.kind) {
    case "raw":
      return { kind: "entry", entry: action.bytes };
    case "macro": {
      const macro = cfg.macros.find((m) => m.id === action.macroId);
      return macro ? { kind: "macro", source: { ...macro, group: macro.group || GENERATED_GROUP } } : KEEP;
    }
    case "hotkey":
      return hotkeyTarget(action.combo);
    case "fn":
      return functionTarget(action.id);
    default:
      // A program to launch, or a kind this version does not know: the mouse keeps its entry.
      return KEEP;
  }
}

export function compileBinding(cfg: Config, profile: Profile, button: ButtonId, layer: Layer): CompiledSlot {
  const target = actionTarget(cfg, profile.bindings[button][layer]);
  if (target.kind !== "macro") return target;
  const { source } = target;
  const macro = compileMacro(source);
  if (hasIssue(macro, "fw.tooLong")) return KEEP;
  const struct = buildMacroStruct({
    profileIndex: profile.slot - 1, slot: entryIndex(button, layer), group: source.group, name: source.name,
    mode: macro.mode, repeatCount: macro.repeatCount, stream: macro.stream,
  });
  return struct.ok ? { kind: "macro", entry: macroEntry(macro.mode), macro, struct: struct.value } : KEEP;
}
