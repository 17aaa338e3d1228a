// The listeners of the test zone, installed on the window once and acting only while it
// listens. They run in the capture phase, before anything else sees the input: mouse
// buttons and the wheel count inside the pad, keys anywhere, and keys never reach the
// window's shortcuts.
import { keyInput, mouseInput, wheelDirection, wheelInput } from "./inputs";
import type { Session } from "./session";

export const PAD_CLASS = "tz-pad";

const inPad = (target: EventTarget | null): boolean => target instanceof Element && target.closest("." + PAD_CLASS) !== null;

export function installListeners(win: Window, session: Session): void {
  const onButton = (e: MouseEvent) => {
    if (!session.listening || !inPad(e.target)) return;
    e.preventDefault();
    session.record(mouseInput(e.button), e.type === "mousedown" ? "down" : "up", e.timeStamp);
  };
  const onWheel = (e: WheelEvent) => {
    if (!session.listening || !inPad(e.target)) return;
    e.preventDefault();
    const dir = wheelDirection(e.deltaX, e.deltaY);
    if (dir) session.record(wheelInput(dir), "wheel", e.timeStamp);
  };
  const onMenu = (e: MouseEvent) => {
    if (session.listening && inPad(e.target)) e.preventDefault();
  };
  // A key released without having been pressed while listening (Enter on "Start the
  // test") is not part of what is measured.
  const held = new Set<string>();
  const onKey = (e: KeyboardEvent) => {
    if (!session.listening) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (e.key === "Escape") {
      if (e.type === "keydown") session.stop();
      return;
    }
    const code = e.code || e.key;
    if (e.type === "keydown") {
      if (e.repeat) return;
      held.add(code);
    } else if (!held.delete(code)) return;
    session.record(keyInput(code), e.type === "keydown" ? "down" : "up", e.timeStamp);
  };
  const capture = { capture: true };
  win.addEventListener("mousedown", onButton, capture);
  win.addEventListener("mouseup", onButton, capture);
  win.addEventListener("wheel", onWheel, { capture: true, passive: false });
  win.addEventListener("contextmenu", onMenu, capture);
  win.addEventListener("keydown", onKey, capture);
  win.addEventListener("keyup", onKey, capture);
}
