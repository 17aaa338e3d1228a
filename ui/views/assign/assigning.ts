// Every change the workspace makes to a slot, with its toast. The undo toast on screen
// always belongs to the workspace's latest change (an older one is dismissed).
import type { Action, ButtonId, Layer } from "../../formats";
import { sameAction } from "../../formats";
import { t } from "../../i18n";
import { toast, type IconName, type ToastHandle } from "../../kit";
import type { Macro, Store } from "../../model";
import { toastWithUndo } from "../undo";
import { labelOf, layerName } from "./slot";

export type Assigned = "same" | "locked" | "done";

export interface Assigner {
  assign(button: ButtonId, layer: Layer, action: Action): Assigned;
  /** Each returns whether the store changed. */
  reset(button: ButtonId, layer: Layer): boolean;
  swap(button: ButtonId): boolean;
  /** Adds the macro to the library and to the slot, as one change. */
  assignNewMacro(button: ButtonId, layer: Layer, macro: Macro): boolean;
}

const buttonLabel = (button: ButtonId): string => t(`btn.${button}`);

export function createAssigner(store: Store): Assigner {
  let undoToast: ToastHandle | null = null;

  function undoable(message: string, icon: IconName): void {
    undoToast?.dismiss();
    undoToast = toastWithUndo(store, message, { icon });
  }

  const lockToast = () => toast(t("lock.title"), { tone: "warn", icon: "lock" });
  const assignedToast = (button: ButtonId, layer: Layer) =>
    undoable(
      t("insp.assigned", { fn: labelOf(store, store.action(button, layer)), btn: buttonLabel(button), layer: layerName(layer) }),
      "check",
    );

  return {
    assign(button, layer, action) {
      if (sameAction(store.action(button, layer), action)) return "same";
      if (!store.setAction(button, layer, action)) {
        lockToast();
        return "locked";
      }
      assignedToast(button, layer);
      return "done";
    },
    reset(button, layer) {
      if (!store.resetButton(button, layer)) return false;
      undoable(`${buttonLabel(button)} · ${t("insp.reset")}`, "undo");
      return true;
    },
    swap(button) {
      if (!store.swapLayers(button)) {
        lockToast();
        return false;
      }
      undoable(`${buttonLabel(button)} · ${t("insp.swap")}`, "swap");
      return true;
    },
    assignNewMacro(button, layer, macro) {
      if (!store.addMacroToSlot(macro, button, layer)) {
        lockToast();
        return false;
      }
      assignedToast(button, layer);
      return true;
    },
  };
}
