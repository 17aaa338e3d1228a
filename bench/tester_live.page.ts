// In the page: the window on the simulated mouse in the Test workspace, listening, its log
// full (2000 events). Times one event logged in the pad with its refresh (measures, texts
// and bars), then fires a burst of 1000 events and counts the renders of the workspace.
import { boot } from "../ui/shell";
import { PLUGS } from "../ui/views";
import { createTesterView } from "../ui/views/tester";

declare global {
  interface Window {
    testerTimes?: { dom: number[]; layout: number[]; burstMs: number; burstRenders: number; events: number };
  }
}

const WARM_UP = 20;
const SAMPLES = 400;
const BATCH = 5;
const BURST = 1000;

// Each event refreshes at once while timing single events; the burst refreshes as the window does, at the next frame.
let refreshAtOnce = true;
const view = createTesterView({ nextFrame: (run) => (refreshAtOnce ? run() : void requestAnimationFrame(run)) });
let renders = 0;
const counted = { ...view, stage: (ctx: Parameters<typeof view.stage>[0]) => (renders++, view.stage(ctx)) };

const shell = await boot({ ...PLUGS, views: { ...PLUGS.views, tester: counted } });
await new Promise((resolve) => setTimeout(resolve, 1500)); // the first sync run settles
shell.ctx.store.setUi({ ws: "tester" });
shell.renderer.render();
document.querySelectorAll<HTMLElement>(".tz-cmp")[1]?.click(); // compared with the first macro
document.querySelector<HTMLButtonElement>('[data-control="tz-toggle"]')!.click();

const pad = () => document.querySelector(".tz-pad")!;
let n = 0;
const fire = () => {
  pad().dispatchEvent(new MouseEvent(n++ % 2 === 0 ? "mousedown" : "mouseup", { button: 0, bubbles: true, cancelable: true }));
};
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

for (let i = 0; i < 2000; i++) fire();
await nextFrame();

// The clock ticks in 0.1 ms steps: a refresh alone is timed over a few events in a row,
// each refreshed on its own. With its layout, one event at a time: a longer sample is
// more often cut by other work on a busy machine.
const fireTimed = (events: number, withLayout: boolean): number => {
  const start = performance.now();
  for (let i = 0; i < events; i++) {
    fire();
    if (withLayout) void document.body.offsetHeight; // style and layout of what changed
  }
  return (performance.now() - start) / events;
};
const dom: number[] = [];
const layout: number[] = [];
for (let i = 0; i < WARM_UP + SAMPLES; i++) {
  const d = fireTimed(BATCH, false);
  void document.body.offsetHeight;
  const l = fireTimed(1, true);
  if (i < WARM_UP) continue;
  dom.push(d);
  layout.push(l);
}

refreshAtOnce = false;
await nextFrame();
const rendersBefore = renders;
const burstStart = performance.now();
for (let i = 0; i < BURST; i++) fire();
const burstMs = performance.now() - burstStart;
await nextFrame();
await nextFrame();
window.testerTimes = {
  dom,
  layout,
  burstMs,
  burstRenders: renders - rendersBefore,
  events: document.querySelectorAll(".tz-log-row").length,
};
