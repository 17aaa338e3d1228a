// In the page: boots the window on the simulated mouse with a 200-step macro selected in
// Macros, times full renders (timeline and memory card included) with their layout,
// then times each input of a recording into that macro.
import type { StepBody } from "../ui/formats";
import { newId, withStepIds } from "../ui/model";
import { settledShell, timeRenders } from "./render-loop";

declare global {
  interface Window {
    macroTimes?: { render: number[]; dom: number[]; delayEdit: number[]; input: number[] };
  }
}

const RENDERS = 300;
const INPUTS = 200;
const KEYS = ["KeyW", "KeyA", "KeyS", "KeyD", "Space", "ShiftLeft"];

const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

const shell = await settledShell();
const { store } = shell.ctx;

/** Key taps with delays between them, `count` steps. */
function benchMacro(name: string, count: number) {
  const steps: StepBody[] = [];
  for (let i = 0; steps.length < count; i++) {
    const code = KEYS[i % KEYS.length]!;
    steps.push({ t: "key", code, down: true }, { t: "delay", ms: 15 + (i % 7) }, { t: "key", code, down: false }, { t: "delay", ms: 30 });
  }
  const macro = {
    id: newId("m"), name, group: "Bench", steps: withStepIds(steps.slice(0, count)),
    playback: { mode: "repeat", count: 3, gapMs: 50 }, runOn: "device",
  } as const;
  store.addMacro(structuredClone(macro));
  return macro;
}

// A delay of a 959-step macro edited, its row in sight: the edit of the field's own change.
const long = benchMacro("Bench 959", 959);
store.setUi({ ws: "macros", selMacro: long.id });
const edited = long.steps[1]!.id;
const delayEdit = timeRenders(shell, RENDERS, (i) =>
  store.updateMacro(long.id, (m) => {
    const step = m.steps.find((s) => s.id === edited)!;
    if (step.t === "delay") step.ms = 20 + (i % 2);
  }),
).layout;

const bench = benchMacro("Bench 200", 200);
store.setUi({ selMacro: bench.id });
const { dom, layout: render } = timeRenders(shell, RENDERS, () => store.refresh());

document.querySelector<HTMLButtonElement>("[data-control='mac-record']")!.click();
const input: number[] = [];
for (let i = 0; i < INPUTS; i++) {
  const event = new KeyboardEvent(i % 2 === 0 ? "keydown" : "keyup", { code: "KeyQ", key: "q", bubbles: true });
  const start = performance.now();
  window.dispatchEvent(event);
  input.push(performance.now() - start);
  await frame(); // the steps and the timeline follow once per frame, as while recording
}
window.macroTimes = { render, dom, delayEdit, input };
