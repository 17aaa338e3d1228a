// The window's commands, shared by the bars, the menus and the keyboard shortcuts.
import { t } from "../i18n";
import { toast } from "../kit";
import type { Layer } from "../formats";
import type { Workspace } from "../model";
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
    undo() {
      if (store.undo()) toast(t("undone"), { icon: "undo" });
    },
    redo() {
      if (store.redo()) toast(t("redone"), { icon: "redo" });
    },
    openOptions: options && ((returnTo) => options.open(ctx, returnTo)),
    stopActivities,
  };
}
