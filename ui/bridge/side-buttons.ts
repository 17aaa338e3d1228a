// The mouse's side buttons as a browser gives them: the window takes them off the engine,
// which would hand them over as a left button without a click, and passes each press and
// release here with the pointer's position and the system's own time for it.

/** (pressed, DOM button 3 or 4, x, y in CSS pixels of the view, system event time in ms) */
export type SideButtonSink = (down: boolean, button: number, x: number, y: number, time: number) => void;

export function sideButtonSink(win: Window & typeof globalThis): SideButtonSink {
  // Page time less system time, the least seen: that of the event delivered fastest, so
  // every event keeps its own spacing from the others.
  let offset = Infinity;
  const pressedOn = new Map<number, Element>();
  return (down, button, x, y, time) => {
    offset = Math.min(offset, win.performance.now() - time);
    const target = win.document.elementFromPoint(x, y) ?? win.document.documentElement;
    const send = (type: string) => {
      const event = new win.MouseEvent(type, {
        bubbles: true,
        cancelable: true,
        composed: true,
        view: win,
        detail: 1,
        button,
        buttons: down ? 1 << button : 0,
        clientX: x,
        clientY: y,
      });
      Object.defineProperty(event, "timeStamp", { value: time + offset });
      target.dispatchEvent(event);
    };
    send(down ? "mousedown" : "mouseup");
    if (down) {
      pressedOn.set(button, target);
      return;
    }
    // Pressed and released on the same element: the click of a button other than the left.
    if (pressedOn.get(button) === target) send("auxclick");
    pressedOn.delete(button);
  };
}
