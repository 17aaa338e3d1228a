// The Swarm II macro import, from Options and from the Macros outliner: the chosen file
// is only read; its new macros join the library in one undoable change.
import { readSwarmFile, SWARM_MAX_BYTES } from "../../formats";
import { t } from "../../i18n";
import { toast } from "../../kit";
import { MACRO_LIBRARY_MAX, type Store } from "../../model";
import { toastWithUndo } from "../undo";
import { pickFile } from "./files";
import { planSwarmImport } from "./swarm-plan";

async function fileBytes(file: File): Promise<Uint8Array | null> {
  // A file this large is no macro list: it is not even loaded.
  if (file.size > SWARM_MAX_BYTES) return null;
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    return null;
  }
}

/** Adds the macros of a Swarm II macro file that the library lacks, and says what was done. */
export async function importSwarmFile(store: Store, file: File): Promise<void> {
  const bytes = await fileBytes(file);
  // A file holding more than the library can is refused without reading the rest.
  const read = bytes ? readSwarmFile(bytes, MACRO_LIBRARY_MAX) : null;
  if (!read?.ok) {
    toast(`${t("imp.bad")} — ${t("imp.hint")}`, { tone: "bad", icon: "warn" });
    return;
  }
  const plan = planSwarmImport(store.cfg.macros, read.value);
  if (!plan.ok) {
    toast(plan.error, { tone: "bad", icon: "warn" });
    return;
  }
  const { added, skipped } = plan.value;
  if (added.length > 0) store.addMacros(added);
  store.setUi({
    ws: "macros",
    selMacro: added[0]?.id ?? store.ui.selMacro,
    foldedGroups: [...new Set(added.map((m) => m.group))],
  });
  const done = t("imp.done", { n: added.length, g: read.value.groups });
  const message = skipped > 0 ? `${done} · ${t("imp.skipped", { n: skipped })}` : done;
  // With nothing added there is nothing to undo: an Undo would take back an earlier edit.
  if (added.length > 0) toastWithUndo(store, message, { tone: "ok", icon: "download" });
  else toast(message, { tone: "ok", icon: "download" });
}

export function importSwarmMacros(store: Store): void {
  pickFile(".dat", (file) => void importSwarmFile(store, file));
}
