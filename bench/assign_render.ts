// The Assignment workspace in chromium: median and 95th percentile of full renders with a
// selected button and the picker open (with and without their layout), and of hovers.
import { pageTimes, quantile } from "./page-times";

const RENDER_AIM_MS = 4;
const HOVER_AIM_MS = 0.5;
const SLOT_AIM_MS = 1.5;
const ms = (v: number) => v.toFixed(2);
const figure = (values: number[]) => `median ${ms(quantile(values, 0.5))} ms (p95 ${ms(quantile(values, 0.95))} ms)`;

const times = await pageTimes("assign_render", "assignTimes");
if (times.rebuiltByHover) throw new Error("a hover rebuilt the button list");
console.log(
  `assignment full render, a button selected and the picker open: ${figure(times.layout)} with layout ` +
    `(DOM only ${ms(quantile(times.dom, 0.5))} ms) over ${times.layout.length} renders (aim < ${RENDER_AIM_MS} ms)`,
);
console.log(`assignment render after one button's slot changed: ${figure(times.slot)} with layout (aim < ${SLOT_AIM_MS} ms)`);
console.log(`assignment hover of a hot zone, tag placed: ${figure(times.zone)} (aim < ${HOVER_AIM_MS} ms)`);
console.log(`assignment hover of a list row: ${figure(times.row)} (aim < ${HOVER_AIM_MS} ms)`);
