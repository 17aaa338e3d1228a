import { t } from "../i18n";
import { toast } from "../kit";
import type { Store } from "../model";

/** Undoes the last change and says so; an empty history does nothing. */
export function undoAndTell(store: Store): void {
  if (store.undo()) toast(t("undone"), { icon: "undo" });
}
