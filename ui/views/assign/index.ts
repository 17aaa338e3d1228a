// The Assignment workspace: the button list, the mouse pictures and the inspector of the
// selected button with its action picker. The picker's search text and the hotkey
// capture live here, outside the store, for as long as the window.
import "./assign.css";
import type { Action, ButtonId, GroupId, Layer } from "../../formats";
import { newMacro, type Store } from "../../model";
import type { ShellContext } from "../shell-context";
import type { WorkspaceView } from "../plug";
import { createAssigner, type Assigner } from "./assigning";
import { listenForCombo } from "./capture";
import type { AssignCommands } from "./commands";
import { buildInspector } from "./inspector";
import { buildOutliner } from "./outliner";
import { buildStage } from "./stage";
import { noEasyShiftBanner, shiftLayerChip } from "./stage-notes";

interface Capture {
  button: ButtonId;
  layer: Layer;
  stop: () => void;
}

export function createAssignView(): WorkspaceView {
  let search = "";
  let capture: Capture | null = null;
  let assigner: { store: Store; it: Assigner } | null = null;

  const assignerOf = (store: Store): Assigner => {
    if (assigner?.store !== store) assigner = { store, it: createAssigner(store) };
    return assigner.it;
  };

  /** Ends a running capture without assigning; true when one ran. */
  function endCapture(): boolean {
    if (!capture) return false;
    capture.stop();
    capture = null;
    return true;
  }

  /** A selection, a layer or a workspace other than the captured slot's ends the capture. */
  function settleCapture(store: Store): void {
    const { ws, selBtn, layer } = store.ui;
    if (capture && (ws !== "assign" || selBtn !== capture.button || layer !== capture.layer)) endCapture();
  }

  function commands(store: Store): AssignCommands {
    const assigning = assignerOf(store);
    /** Runs a change after ending any capture; redraws when the change left the store as it was. */
    const afterCapture = (change: () => boolean) => {
      const ended = endCapture();
      if (!change() && ended) store.refresh();
    };
    const cmd: AssignCommands = {
      store,
      search,
      capturing: capture !== null,
      select: (button) =>
        afterCapture(() => {
          if (button === store.ui.selBtn) return false;
          store.setUi({ selBtn: button });
          return true;
        }),
      setLayer: (layer) =>
        afterCapture(() => {
          if (layer === store.ui.layer) return false;
          store.setUi({ layer });
          return true;
        }),
      assign: (button, layer, action: Action) => afterCapture(() => assigning.assign(button, layer, action) === "done"),
      reset: (button, layer) => afterCapture(() => assigning.reset(button, layer)),
      swap: (button) => afterCapture(() => assigning.swap(button)),
      createMacro(button, layer) {
        endCapture();
        const macro = newMacro();
        if (assigning.assignNewMacro(button, layer, macro)) store.setUi({ ws: "macros", selMacro: macro.id });
      },
      toggleCategory: (id: GroupId) => {
        endCapture();
        store.setUi({ openCat: store.ui.openCat === id ? null : id });
      },
      setSearch(text) {
        search = text;
        store.refresh();
      },
      startCapture(button, layer) {
        endCapture();
        const stop = listenForCombo(window, (outcome) => {
          endCapture();
          if (outcome.kind === "cancel" || assigning.assign(button, layer, { kind: "hotkey", combo: outcome.combo }) !== "done") {
            store.refresh();
          }
        });
        capture = { button, layer, stop };
        store.refresh();
      },
      cancelCapture: () => {
        if (endCapture()) store.refresh();
      },
    };
    return cmd;
  }

  return {
    outliner(ctx: ShellContext) {
      settleCapture(ctx.store);
      return buildOutliner(commands(ctx.store));
    },
    stage: (ctx) => buildStage(commands(ctx.store)),
    inspector: (ctx) => buildInspector(commands(ctx.store)),
    banners: (ctx) => noEasyShiftBanner(commands(ctx.store)),
    bannerNote: (ctx) => shiftLayerChip(commands(ctx.store)),
    stop: () => void endCapture(),
  };
}

export const assignView: WorkspaceView = createAssignView();
