import { t } from "../i18n";
import { toast, type ToastHandle, type ToastOptions } from "../kit";
import type { Store } from "../model";

/** Undoes the last change and says so; an empty history does nothing. */
export function undoAndTell(store: Store): void {
  if (store.undo()) toast(t("undone"), { icon: "undo" });
}

/**
 * Tells of the change just made (it must have left an undo point) with an Undo that is
 * exactly Ctrl+Z while that change is the newest in the history. Any later change, or
 * Ctrl+Z / Ctrl+Y, withdraws it, so it never takes back another change; two changes
 * with the same message keep a toast each.
 */
export function toastWithUndo(store: Store, message: string, opts: Omit<ToastOptions, "action" | "key"> = {}): ToastHandle {
  const change = store.newestUndo();
  if (change === null) return toast(message, opts);
  return toast(message, {
    ...opts,
    key: `undo:${change}`,
    action: {
      label: t("undo"),
      run: () => undoAndTell(store),
      offeredWhile: { holds: () => store.newestUndo() === change, subscribe: (listener) => store.subscribe(listener) },
    },
  });
}
