// Macros workspace in chromium: a full render with a 200-step macro selected, and one
// recorded input during a recording; medians and 95th percentiles.
import { pageTimes, quantile } from "./page-times";

const RENDER_AIM_MS = 6;
const INPUT_AIM_MS = 1;
const DELAY_EDIT_AIM_MS = 3;

const { render, dom, delayEdit, input } = await pageTimes("macros_render", "macroTimes", 120_000);
const ms = (v: number) => v.toFixed(2);
console.log(
  `macros full render, 200-step macro selected: median ${ms(quantile(render, 0.5))} ms with layout ` +
    `(p95 ${ms(quantile(render, 0.95))} ms; DOM only ${ms(quantile(dom, 0.5))} ms) over ${render.length} renders (aim < ${RENDER_AIM_MS} ms)`,
);
console.log(
  `a delay edited in a 959-step macro: median ${ms(quantile(delayEdit, 0.5))} ms with layout ` +
    `(p95 ${ms(quantile(delayEdit, 0.95))} ms) over ${delayEdit.length} renders (aim < ${DELAY_EDIT_AIM_MS} ms)`,
);
console.log(
  `one recorded input (append and live line): median ${ms(quantile(input, 0.5))} ms ` +
    `(p95 ${ms(quantile(input, 0.95))} ms) over ${input.length} inputs (aim < ${INPUT_AIM_MS} ms)`,
);
