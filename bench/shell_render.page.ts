// In the page: boots the window on the simulated mouse, then times full renders, each
// started by a store change (the Assignment layer flipped), with the layout they cause.
import { boot } from "../ui/shell";

declare global {
  interface Window {
    renderTimes?: { dom: number[]; layout: number[] };
  }
}

const WARM_UP = 50;
const RENDERS = Number(new URLSearchParams(location.search).get("renders") ?? 500);

const shell = await boot();
const { store } = shell.ctx;
await new Promise((resolve) => setTimeout(resolve, 1500)); // the first sync run settles

const dom: number[] = [];
const layout: number[] = [];
for (let i = 0; i < WARM_UP + RENDERS; i++) {
  const start = performance.now();
  store.setUi({ layer: i % 2 === 0 ? "shift" : "primary" });
  const built = performance.now();
  void document.body.offsetHeight; // style and layout of the new elements
  const laidOut = performance.now();
  if (i < WARM_UP) continue;
  dom.push(built - start);
  layout.push(laidOut - start);
}
window.renderTimes = { dom, layout };
