// Waiting for the key of an added step: every key event is swallowed until one decides.
import { isModifierKey } from "../../formats";

export type KeyWaitOutcome = "ignore" | "cancel" | { code: string };

/**
 * A non-modifier is taken on its key-down; a modifier on its key-up, so that it can be
 * added alone; Escape cancels.
 */
export function keyWaitOutcome(type: "keydown" | "keyup", code: string): KeyWaitOutcome {
  if (code === "") return "ignore";
  const modifier = isModifierKey(code);
  if (type === "keydown") {
    if (code === "Escape") return "cancel";
    return modifier ? "ignore" : { code };
  }
  return modifier ? { code } : "ignore";
}

/** Physical key code of an event; Escape by its meaning too, whatever key sends it. */
export const eventCode = (e: KeyboardEvent): string => (e.key === "Escape" ? "Escape" : e.code);

/** Swallows an event before anything else in the window sees it. */
export function swallow(e: Event): void {
  e.preventDefault();
  e.stopImmediatePropagation();
}

/** Listens until a key decides; returns the function that stops listening. */
export function waitForKey(win: Window, decided: (outcome: "cancel" | { code: string }) => void): () => void {
  const onKey = (e: KeyboardEvent) => {
    swallow(e);
    const outcome = keyWaitOutcome(e.type === "keyup" ? "keyup" : "keydown", eventCode(e));
    if (outcome === "ignore") return;
    remove();
    decided(outcome);
  };
  const remove = () => {
    win.removeEventListener("keydown", onKey, true);
    win.removeEventListener("keyup", onKey, true);
  };
  win.addEventListener("keydown", onKey, true);
  win.addEventListener("keyup", onKey, true);
  return remove;
}
