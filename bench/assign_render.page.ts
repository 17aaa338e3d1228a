// In the page: boots the window on the simulated mouse, selects the right button with the
// picker's Mouse category open, then times full renders (each started by a store change,
// the layer flipped) and hovers over hot zones and rows, each with the layout it causes.
import { WARM_UP, settledShell, timeRenders } from "./render-loop";

declare global {
  interface Window {
    assignTimes?: { dom: number[]; layout: number[]; slot: number[]; zone: number[]; row: number[]; rebuiltByHover: boolean };
  }
}

const RUNS = Number(new URLSearchParams(location.search).get("runs") ?? 500);

const shell = await settledShell();
const { store } = shell.ctx;
store.setUi({ ws: "assign", selBtn: "right", openCat: "standard" });
const { dom, layout } = timeRenders(shell, RUNS, (i) => store.setUi({ layer: i % 2 === 0 ? "shift" : "primary" }));
// One button's slot changed: the selected button's Primary slot goes back and forth.
const slot = timeRenders(shell, RUNS, (i) =>
  store.setAction("right", "primary", i % 2 === 0 ? { kind: "fn", id: "mouse.middle" } : { kind: "fn", id: "mouse.right" }),
).layout;

/** Hovers each target in turn (leaving the one before), timing each with its layout. */
function hovers(targets: Element[]): number[] {
  const times: number[] = [];
  let previous: Element | null = null;
  for (let i = 0; i < WARM_UP + RUNS; i++) {
    const target = targets[i % targets.length]!;
    const start = performance.now();
    previous?.dispatchEvent(new MouseEvent("mouseleave"));
    target.dispatchEvent(new MouseEvent("mouseenter"));
    void document.body.offsetHeight;
    const end = performance.now();
    previous = target;
    if (i >= WARM_UP) times.push(end - start);
  }
  previous?.dispatchEvent(new MouseEvent("mouseleave"));
  return times;
}

const list = document.querySelector(".as-list")!.firstElementChild;
const zone = hovers([...document.querySelectorAll(".as-pic path[data-btn]")]);
const row = hovers([...document.querySelectorAll(".as-row")]);
const rebuiltByHover = document.querySelector(".as-list")?.firstElementChild !== list;
window.assignTimes = { dom, layout, slot, zone, row, rebuiltByHover };
