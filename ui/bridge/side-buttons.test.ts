// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { sideButtonSink } from "./side-buttons";

interface Seen {
  type: string;
  button: number;
  buttons: number;
  time: number;
  target: string;
}

function listen(): Seen[] {
  const seen: Seen[] = [];
  for (const type of ["mousedown", "mouseup", "auxclick", "click"]) {
    window.addEventListener(type, (e) => {
      const m = e as MouseEvent;
      seen.push({ type, button: m.button, buttons: m.buttons, time: m.timeStamp, target: (m.target as Element).id });
    });
  }
  return seen;
}

afterEach(() => vi.restoreAllMocks());

describe("side buttons given by the window", () => {
  it("reach the element under the pointer as back and forward presses, releases and aux clicks, each at its own time", () => {
    document.body.innerHTML = '<div id="pad"></div>';
    vi.spyOn(document, "elementFromPoint").mockReturnValue(document.getElementById("pad"));
    const now = vi.spyOn(window.performance, "now");
    const seen = listen();
    const sink = sideButtonSink(window);

    // Delivered 3 ms, then 40 ms (a busy page), then 1 ms after the system's event time.
    now.mockReturnValue(5003);
    sink(true, 3, 40, 50, 1000);
    now.mockReturnValue(5140);
    sink(false, 3, 40, 50, 1100);
    now.mockReturnValue(5301);
    sink(true, 4, 40, 50, 1300);

    expect(seen).toEqual([
      { type: "mousedown", button: 3, buttons: 8, time: 5003, target: "pad" },
      { type: "mouseup", button: 3, buttons: 0, time: 5103, target: "pad" },
      { type: "auxclick", button: 3, buttons: 0, time: 5103, target: "pad" },
      // Faster than any before: the clock's offset is found again, later times follow it.
      { type: "mousedown", button: 4, buttons: 16, time: 5301, target: "pad" },
    ]);
  });

  it("gives no aux click when the button is released over another element", () => {
    document.body.innerHTML = '<div id="a"></div><div id="b"></div>';
    const under = vi.spyOn(document, "elementFromPoint");
    const seen = listen();
    const sink = sideButtonSink(window);
    under.mockReturnValue(document.getElementById("a"));
    sink(true, 4, 1, 1, 10);
    under.mockReturnValue(document.getElementById("b"));
    sink(false, 4, 300, 1, 20);
    expect(seen.map((e) => `${e.type}:${e.target}`)).toEqual(["mousedown:a", "mouseup:b"]);
  });
});
