import { isWellFormed, type Action } from "./action";
import { functionCategory, functionEncoding, functionIcon, type Category } from "./catalogue";
import { hasModifier, sameCombo } from "./combo";
import { keyUsage } from "./keys";
import { mouseFunctionById } from "./mouse-codes";

/**
 * How well the mouse can hold an action: as it is (`ok`), through a generated macro
 * (`macro`), with a code not confirmed on the firmware (`unconfirmed`), or not at all,
 * the mouse keeping its own entry (`keep`).
 */
export type Support =
  | { level: "ok" }
  | { level: "macro" }
  | { level: "unconfirmed" }
  | { level: "keep"; reason: "pc" | "undecoded" };

export type SupportLevel = Support["level"];

export function actionSupport(action: Action): Support {
  if (!isWellFormed(action)) return { level: "keep", reason: "undecoded" };
  switch (action.kind) {
    case "raw":
      return { level: "ok" };
    case "macro":
      return { level: "macro" };
    case "launch":
      return { level: "keep", reason: "pc" };
    case "hotkey":
      return !hasModifier(action.combo) && keyUsage(action.combo.code) !== undefined
        ? { level: "ok" }
        : { level: "macro" };
    case "fn":
      return functionSupport(action.id);
    default:
      return { level: "keep", reason: "undecoded" };
  }
}

function functionSupport(id: string): Support {
  const mouseFunction = mouseFunctionById(id);
  if (mouseFunction) return { level: mouseFunction.confirmed ? "ok" : "unconfirmed" };
  const encoding = functionEncoding(id);
  if (encoding.via === "entry") return { level: "ok" };
  if (encoding.via === "macro") return { level: "macro" };
  return { level: "keep", reason: "undecoded" };
}

const KIND_ICONS: Readonly<Record<string, string>> = { hotkey: "kbd", macro: "macro", launch: "folder", raw: "chip" };

export function actionIcon(action: Action): string {
  if (!isWellFormed(action)) return "btn";
  return action.kind === "fn" ? functionIcon(action.id) : (KIND_ICONS[action.kind] ?? "btn");
}

const KIND_CATEGORIES: Readonly<Record<string, Category>> = { hotkey: "hotkey", macro: "macros", launch: "launch" };

/** The picker group an action belongs to. */
export function actionCategory(action: Action): Category {
  if (!isWellFormed(action)) return "basic";
  return action.kind === "fn" ? functionCategory(action.id) : (KIND_CATEGORIES[action.kind] ?? "basic");
}

export function sameAction(a: Action, b: Action): boolean {
  // Actions this version cannot read are compared as the data they are.
  if (!isWellFormed(a) || !isWellFormed(b)) return JSON.stringify(a) === JSON.stringify(b);
  switch (a.kind) {
    case "fn":
      return b.kind === "fn" && a.id === b.id;
    case "hotkey":
      return b.kind === "hotkey" && sameCombo(a.combo, b.combo);
    case "macro":
      return b.kind === "macro" && a.macroId === b.macroId;
    case "launch":
      return b.kind === "launch" && a.path === b.path;
    case "raw":
      return b.kind === "raw" && a.bytes.length === b.bytes.length && a.bytes.every((byte, i) => byte === b.bytes[i]);
    default:
      return JSON.stringify(a) === JSON.stringify(b);
  }
}
