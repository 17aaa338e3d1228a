// In the page: boots the window on the simulated mouse with a 200-step macro selected in
// Macros, times full renders (timeline and memory card included) with their layout,
// then times each input of a recording into that macro.
import type { StepBody } from "../ui/formats";
import { newId, withStepIds } from "../ui/model";
import { settledShell, timeRenders } from "./render-loop";

declare global {
  interface Window {
    macroTimes?: { render: number[]; dom: number[]; input: number[] };
  }
}

const RENDERS = 300;
const INPUTS = 200;
const KEYS = ["KeyW", "KeyA", "KeyS", "KeyD", "Space", "ShiftLeft"];

const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

const { store } = (await settledShell()).ctx;

const steps: StepBody[] = [];
for (let i = 0; steps.length < 200; i++) {
  const code = KEYS[i % KEYS.length]!;
  steps.push({ t: "key", code, down: true }, { t: "delay", ms: 15 + (i % 7) }, { t: "key", code, down: false }, { t: "delay", ms: 30 });
}
store.addMacro({
  id: newId("m"), name: "Bench 200", group: "Bench", steps: withStepIds(steps),
  playback: { mode: "repeat", count: 3, gapMs: 50 }, runOn: "device",
});
store.setUi({ ws: "macros" });

const { dom, layout: render } = timeRenders(RENDERS, () => store.refresh());

document.querySelector<HTMLButtonElement>("[data-keep='mac-record']")!.click();
const input: number[] = [];
for (let i = 0; i < INPUTS; i++) {
  const event = new KeyboardEvent(i % 2 === 0 ? "keydown" : "keyup", { code: "KeyQ", key: "q", bubbles: true });
  const start = performance.now();
  window.dispatchEvent(event);
  input.push(performance.now() - start);
  await frame(); // the steps and the timeline follow once per frame, as while recording
}
window.macroTimes = { render, dom, input };
