// Full render of the window after a store change, in chromium: median and 95th
// percentile over many renders, with and without the layout they cause.
import { pageTimes, quantile } from "./page-times";

const AIM_MS = 3;

const { dom, layout } = await pageTimes("shell_render", "renderTimes");
const ms = (v: number) => v.toFixed(2);
console.log(
  `shell full render after a store change: median ${ms(quantile(layout, 0.5))} ms with layout ` +
    `(p95 ${ms(quantile(layout, 0.95))} ms; DOM only ${ms(quantile(dom, 0.5))} ms) over ${layout.length} renders (aim < ${AIM_MS} ms)`,
);
