// The recording's listeners: they see every key, button and wheel event first. Keys are
// swallowed wherever the pointer is; buttons and the wheel count only inside the zone.
import { eventCode, swallow } from "./key-wait";
import type { RecordedInput } from "./recording";

export const RECORDING_ZONE = "mac-rec-zone";

const inZone = (e: Event): boolean => e.target instanceof Element && e.target.closest("." + RECORDING_ZONE) !== null;

/** Installs the listeners; returns the function that removes them. `at`: the input event's own time, whatever ran before it. */
export function listenForRecording(win: Window, heard: (input: RecordedInput, at: number) => void): () => void {
  const onKey = (e: KeyboardEvent) => {
    swallow(e);
    heard({ kind: "key", code: eventCode(e), down: e.type === "keydown", repeat: e.repeat }, e.timeStamp);
  };
  const onButton = (e: MouseEvent) => {
    if (!inZone(e)) return;
    e.preventDefault();
    heard({ kind: "mouse", button: e.button, down: e.type === "mousedown" }, e.timeStamp);
  };
  const onWheel = (e: WheelEvent) => {
    if (!inZone(e)) return;
    e.preventDefault();
    heard({ kind: "wheel", dx: e.deltaX, dy: e.deltaY }, e.timeStamp);
  };
  const onMenu = (e: MouseEvent) => {
    if (inZone(e)) e.preventDefault();
  };
  const listeners: Array<[string, EventListener]> = [
    ["keydown", onKey as EventListener],
    ["keyup", onKey as EventListener],
    ["mousedown", onButton as EventListener],
    ["mouseup", onButton as EventListener],
    ["wheel", onWheel as EventListener],
    ["contextmenu", onMenu as EventListener],
  ];
  for (const [type, listener] of listeners) win.addEventListener(type, listener, { capture: true, passive: false });
  return () => {
    for (const [type, listener] of listeners) win.removeEventListener(type, listener, { capture: true });
  };
}
