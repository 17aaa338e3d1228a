// Hotkey capture on the window: its listeners run first in the capturing phase and
// swallow every key event, so neither the page nor the window's shortcuts see them.
// A dialog or a menu opened meanwhile (by the pointer) takes the keys back: the capture
// ends at its first key instead of taking a key meant for it.
import { floatingOpen, modalOpen } from "../../kit";
import { captureOutcome, type CaptureOutcome } from "./capture-keys";

/** Starts listening; returns the function that stops. */
export function listenForCombo(win: Window, onOutcome: (outcome: Exclude<CaptureOutcome, { kind: "ignore" }>) => void): () => void {
  const onKey = (e: KeyboardEvent) => {
    if (modalOpen() || floatingOpen()) {
      onOutcome({ kind: "cancel" });
      return;
    }
    e.preventDefault();
    e.stopImmediatePropagation();
    const outcome = captureOutcome(e);
    if (outcome.kind !== "ignore") onOutcome(outcome);
  };
  win.addEventListener("keydown", onKey, true);
  win.addEventListener("keyup", onKey, true);
  return () => {
    win.removeEventListener("keydown", onKey, true);
    win.removeEventListener("keyup", onKey, true);
  };
}
