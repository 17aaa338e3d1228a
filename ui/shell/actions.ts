// The window's commands, shared by the bars, the menus and the keyboard shortcuts.
import { t } from "../i18n";
import { toast } from "../kit";
import type { Layer } from "../formats";
import type { Workspace } from "../model";
import type { Plugs } from "../views/plug";
import type { ShellContext } from "../views/shell-context";
import { undoAndTell } from "../views/undo";

export interface ShellActions {
  switchWorkspace(ws: Workspace): void;
  setLayer(layer: Layer): void;
  undo(): void;
  redo(): void;
  /** Null while no Options dialog is plugged in. */
  readonly openOptions: ((returnTo: HTMLElement | null) => void) | null;
  /** Stops recording, playback and listening in every workspace. */
  stopActivities(): void;
  /** Imports the files dropped onto the window: one at a time. */
  importFiles(files: readonly File[]): void;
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
    importFiles(files) {
      if (files.length !== 1) {
        toast(t("drop.many"), { tone: "warn" });
        return;
      }
      // An import may switch workspace and replaces what a recording or a test works on.
      stopActivities();
      options?.importFile(ctx, files[0]!);
    },
  };
}
