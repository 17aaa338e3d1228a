// The window's commands, shared by the bars, the menus and the keyboard shortcuts.
import { t } from "../i18n";
import { toast } from "../kit";
import type { Layer } from "../formats";
import type { Store, Workspace } from "../model";
import type { ShellContext } from "./context";
import type { Plugs } from "./view";

export interface ShellActions {
  switchWorkspace(ws: Workspace): void;
  setLayer(layer: Layer): void;
  undo(): void;
  redo(): void;
  /** Null while no Options dialog is plugged in. */
  readonly openOptions: ((returnTo: HTMLElement | null) => void) | null;
  /** Stops recording, playback and listening in every workspace. */
  stopActivities(): void;
}

/** Undoes the last change and says so; an empty history does nothing. */
export function undoAndTell(store: Store): void {
  if (store.undo()) toast(t("undone"), { icon: "undo" });
}

export function createActions(ctx: ShellContext, plugs: Plugs): ShellActions {
  const { store } = ctx;
  const stopActivities = () => {
    for (const view of Object.values(plugs.views)) view.stop?.();
  };
  const options = plugs.options;
  return {
    switchWorkspace(ws) {
      if (ws === store.ui.ws) return;
      stopActivities();
      store.setUi({ ws });
    },
    setLayer(layer) {
      if (layer !== store.ui.layer) store.setUi({ layer });
    },
    undo: () => undoAndTell(store),
    redo() {
      if (store.redo()) toast(t("redone"), { icon: "redo" });
    },
    openOptions: options && ((returnTo) => options.open(ctx, returnTo)),
    stopActivities,
  };
}
