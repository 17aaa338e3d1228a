// The window's keyboard shortcuts: one handler on the document, quiet while a modal
// dialog is open. Code that captures keys swallows them before they get here.
import type { Layer } from "../formats";
import { closeFloating, isTyping, modalOpen } from "../kit";
import type { Store } from "../model";
import type { ShellActions } from "./actions";
import { workspaceOfKey } from "./workspaces";

function layerOf(e: KeyboardEvent): Layer | undefined {
  if (e.key === "1" || e.code === "Numpad1") return "primary";
  if (e.key === "2" || e.code === "Numpad2") return "shift";
  return undefined;
}

/** Handles one key press; true when it was a shortcut. */
export function handleShortcut(e: KeyboardEvent, store: Store, actions: ShellActions): boolean {
  if (modalOpen()) return false;
  const typing = isTyping(e.target);
  const ctrl = e.ctrlKey || e.metaKey;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;

  const ws = e.ctrlKey || e.altKey || e.metaKey || e.shiftKey ? undefined : workspaceOfKey(e.key);
  if (ws) {
    // A field of the work area goes with the workspace: leaving it first lets it apply
    // what it holds, as any other leave would. A field elsewhere keeps the focus.
    if (typing && e.target instanceof HTMLElement && e.target.closest("#work")) e.target.blur();
    actions.switchWorkspace(ws);
    return true;
  }
  if (e.ctrlKey && !e.altKey && key === ",") {
    actions.openOptions?.(null);
    return true;
  }
  if (typing) return false;
  if (ctrl && !e.altKey && !e.shiftKey && key === "z") {
    actions.undo();
    return true;
  }
  if (e.ctrlKey && !e.altKey && (key === "y" || (e.shiftKey && key === "z"))) {
    actions.redo();
    return true;
  }
  if (e.ctrlKey || e.altKey) return false;
  const layer = store.ui.ws === "assign" ? layerOf(e) : undefined;
  if (layer) {
    actions.setLayer(layer);
    return true;
  }
  if (e.key === "Escape" && !e.defaultPrevented) {
    if (closeFloating(true)) return true;
    if (store.ui.ws === "assign" && store.ui.selBtn !== null) store.setUi({ selBtn: null });
    else actions.stopActivities();
    return true;
  }
  return false;
}

/** Returns the function that removes the handler. */
export function installShortcuts(doc: Document, store: Store, actions: ShellActions): () => void {
  const onKey = (e: KeyboardEvent) => {
    if (handleShortcut(e, store, actions)) e.preventDefault();
  };
  doc.addEventListener("keydown", onKey);
  return () => doc.removeEventListener("keydown", onKey);
}
