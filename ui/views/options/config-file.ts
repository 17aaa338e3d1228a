// Export of the whole configuration to a file, and its import (one undoable change).
import { t } from "../../i18n";
import { toast } from "../../kit";
import { configFromFile, type Store } from "../../model";
import { downloadText, pickFile } from "./files";

const EXPORT_FILE_NAME = "quillspark-config.json";
const JSON_TYPE = "application/json";

export function exportConfig(store: Store): void {
  downloadText(EXPORT_FILE_NAME, JSON_TYPE, JSON.stringify(store.cfg, null, 2));
}

async function parsedText(file: File): Promise<unknown> {
  try {
    return JSON.parse(await file.text());
  } catch {
    return undefined;
  }
}

export function importConfig(store: Store): void {
  pickFile(`.json,${JSON_TYPE}`, async (file) => {
    const read = configFromFile(await parsedText(file));
    if (!read.ok) {
      toast(t("opt.importBad"), { tone: "bad", icon: "warn" });
      return;
    }
    store.replaceConfig(read.value);
    toast(t("opt.imported"), { tone: "ok", action: { label: t("undo"), run: () => store.undo() } });
  });
}
