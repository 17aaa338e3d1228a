// The test zone's live refresh in chromium: one event logged with a full log (median and
// 95th percentile, with and without the layout it causes), and the renders a burst causes.
import { pageTimes, quantile } from "./page-times";

const AIM_MS = 0.3;

const { dom, layout, burstMs, burstRenders, events } = await pageTimes("tester_live", "testerTimes");
if (events !== 40) throw new Error(`the event log shows ${events} rows, not 40`);
const ms = (v: number) => v.toFixed(3);
console.log(
  `test zone, one event logged with 2000 in the log: median ${ms(quantile(dom, 0.5))} ms ` +
    `(p95 ${ms(quantile(dom, 0.95))} ms; with layout ${ms(quantile(layout, 0.5))} ms) over ${dom.length} samples (aim < ${AIM_MS} ms)`,
);
console.log(`test zone, burst of 1000 events in ${burstMs.toFixed(1)} ms: ${burstRenders} full render(s) (aim 0)`);
