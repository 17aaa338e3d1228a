// The title bar moves the window: a press on it (not on a control) starts a window
// drag, a double press toggles maximize.
import type { WindowAction } from "../access";

const CONTROLS = "button, input, select, textarea, a, [role='button']";

export function installDragRegion(bar: HTMLElement, win: (action: WindowAction) => void): void {
  bar.addEventListener("mousedown", (e) => {
    if (e.button !== 0 || !(e.target instanceof Element) || e.target.closest(CONTROLS)) return;
    // No text selection or focus change from a press meant for the window.
    e.preventDefault();
    win(e.detail === 2 ? "toggleMaximize" : "startDragging");
  });
}
