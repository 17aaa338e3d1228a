// Export of the whole configuration to a file, and its import (one undoable change).
import { t } from "../../i18n";
import { toast } from "../../kit";
import { configFromFile, type Config, type Store } from "../../model";
import { err, type Result } from "../../shared/result";
import { downloadText, pickFile } from "./files";

const EXPORT_FILE_NAME = "quillspark-config.json";
const JSON_TYPE = "application/json";
/** Far above any real configuration; a larger file (a wrong pick) is refused before it is loaded. */
export const CONFIG_FILE_MAX_BYTES = 16 * 1024 * 1024;

export function exportConfig(store: Store): void {
  downloadText(EXPORT_FILE_NAME, JSON_TYPE, JSON.stringify(store.cfg, null, 2));
}

/** The configuration in a chosen file, normalised, or why it is not one. */
export async function readConfigFile(file: Blob): Promise<Result<Config>> {
  if (file.size > CONFIG_FILE_MAX_BYTES) return err("file too large");
  let raw: unknown;
  try {
    raw = JSON.parse(await file.text());
  } catch {
    return err("not JSON");
  }
  return configFromFile(raw);
}

/** Replaces the configuration with the one in `file` (one undoable change), or says it is not one. */
export async function importConfigFile(store: Store, file: Blob): Promise<void> {
  const read = await readConfigFile(file);
  if (!read.ok) {
    toast(t("opt.importBad"), { tone: "bad", icon: "warn" });
    return;
  }
  store.replaceConfig(read.value);
  toast(t("opt.imported"), { tone: "ok", action: { label: t("undo"), run: () => store.undo() } });
}

export function importConfig(store: Store): void {
  pickFile(`.json,${JSON_TYPE}`, (file) => void importConfigFile(store, file));
}
