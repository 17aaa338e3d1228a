import { hexByte, isWellFormed, toHex, type Action } from "../formats";
import { comboLabel } from "./key-labels";
import { fnLabel, t } from "./lookup";

/** Looks up the name of a library macro; undefined when it no longer exists. */
export type MacroNameLookup = (macroId: string) => string | undefined;

/** What a button does, in the current language. */
export function actionLabel(action: Action, macroName: MacroNameLookup): string {
  if (!isWellFormed(action)) return t("fn.unknown");
  switch (action.kind) {
    case "fn":
      return fnLabel(action.id);
    case "hotkey":
      return comboLabel(action.combo);
    case "macro":
      return macroName(action.macroId) ?? t("macro.missing");
    case "launch":
      return programName(action.path);
    case "raw":
      return t("fn.raw", { type: "0x" + hexByte(action.bytes[3]), hex: toHex(action.bytes) });
    default:
      return t("fn.unknown");
  }
}

/** The file name of a program path, Windows or POSIX separators alike. */
function programName(path: string): string {
  const name = path.slice(Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/")) + 1);
  return name === "" ? path : name;
}
