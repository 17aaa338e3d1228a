// Export of the whole configuration to a file, and its import (one undoable change).
import { DOWNLOAD_DONE_EVENT, downloadDoneOf, type Access, type Unlisten } from "../../access";
import { t } from "../../i18n";
import { toast } from "../../kit";
import { CONFIG_MAX_BYTES, CONFIG_MAX_DEPTH, configFromFile, type Config, type Store } from "../../model";
import { err, type Result } from "../../shared/result";
import { failureText } from "../../sync";
import { toastWithUndo } from "../undo";
import { downloadText, pickFile } from "./files";

const EXPORT_FILE_NAME = "quillspark-config.json";
const JSON_TYPE = "application/json";

/** The export file's content. */
export const configFileText = (store: Store): string => JSON.stringify(store.cfg, null, 2);

/** Exports the host has not told the end of yet, oldest first: each frees its address. */
const waiting: Array<() => void> = [];
let stopWaiting: Unlisten | null = null;

/** With a host, the save dialog and the file are the host's: it tells how each export ended. */
function awaitExport(access: Access, free: () => void): void {
  waiting.push(free);
  stopWaiting ??= access.listen(DOWNLOAD_DONE_EVENT, (payload) => {
    const done = downloadDoneOf(payload);
    if (!done) return;
    waiting.shift()?.();
    if (waiting.length === 0) {
      stopWaiting?.();
      stopWaiting = null;
    }
    if (done.saved) toast(t("opt.exported", { file: done.file }), { tone: "ok", icon: "download" });
    else if (done.error !== null) toast(`${t("err.export")} · ${failureText(done.error)}`, { tone: "bad", icon: "warn" });
  });
}

export function exportConfig(store: Store, access: Access): void {
  const free = downloadText(EXPORT_FILE_NAME, JSON_TYPE, configFileText(store), access.hasHost);
  if (access.hasHost) awaitExport(access, free);
}

/** The configuration in a file's text, normalised, or why it is not one. */
export function parseConfigText(text: string): Result<Config> {
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch {
    return err("not JSON");
  }
  return configFromFile(raw);
}

/** The configuration in a chosen file, normalised, or why it is not one. A file over the limit is not even loaded. */
export async function readConfigFile(file: Blob): Promise<Result<Config>> {
  if (file.size > CONFIG_MAX_BYTES) return err("too large");
  return parseConfigText(await file.text());
}

/** Why an import was refused, in words. */
export function importRefusal(reason: string): string {
  if (reason === "too large") return `${t("opt.importRefused")} · ${t("opt.importTooLarge", { max: CONFIG_MAX_BYTES / 2 ** 20 })}`;
  if (reason === "nested too deeply") return `${t("opt.importRefused")} · ${t("opt.importTooDeep", { max: CONFIG_MAX_DEPTH })}`;
  return t("opt.importBad");
}

/** Replaces the configuration with an imported one: one undoable change, told with its Undo. */
export function applyImportedConfig(store: Store, config: Config): void {
  store.replaceConfig(config);
  toastWithUndo(store, t("opt.imported"), { tone: "ok" });
}

/**
 * Replaces the configuration with the one in `file` (one undoable change), or says it is not one.
 * Profiles, macros and the automatic switch come from the file; this machine's own settings stay.
 */
export async function importConfigFile(store: Store, file: Blob): Promise<void> {
  const read = await readConfigFile(file);
  if (!read.ok) {
    toast(importRefusal(read.error), { tone: "bad", icon: "warn" });
    return;
  }
  applyImportedConfig(store, read.value);
}

export function importConfig(store: Store): void {
  pickFile(`.json,${JSON_TYPE}`, (file) => void importConfigFile(store, file));
}
