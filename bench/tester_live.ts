// The test zone's live refresh in chromium: one event logged with a full log (median and
// 95th percentile, with and without the layout it causes), and the renders a burst causes.
import { copyFile, mkdir } from "node:fs/promises";
import { build } from "esbuild";
import { UI_BUILD_OPTIONS } from "../scripts/ui-build-options.mjs";
import { BrowserHarness } from "../tests/browser/harness";

const DIR = "build/bench/tester_live";
const AIM_MS = 0.3;

await mkdir(DIR, { recursive: true });
await build({ ...UI_BUILD_OPTIONS, entryPoints: { app: "bench/tester_live.page.ts" }, outdir: DIR, format: "esm" });
await copyFile("ui/index.html", `${DIR}/index.html`);

const quantile = (values: number[], q: number): number => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
};

const harness = await BrowserHarness.start(DIR);
try {
  const session = await harness.session();
  const page = await session.open();
  await page.waitForFunction(() => window.testerTimes !== undefined, null, { timeout: 60_000 });
  const { dom, layout, burstMs, burstRenders, events } = (await page.evaluate(() => window.testerTimes))!;
  if (session.errors.length > 0) throw new Error(session.errors.join("\n"));
  if (events !== 40) throw new Error(`the event log shows ${events} rows, not 40`);
  const ms = (v: number) => v.toFixed(3);
  console.log(
    `test zone, one event logged with 2000 in the log: median ${ms(quantile(dom, 0.5))} ms ` +
      `(p95 ${ms(quantile(dom, 0.95))} ms; with layout ${ms(quantile(layout, 0.5))} ms) over ${dom.length} samples (aim < ${AIM_MS} ms)`,
  );
  console.log(`test zone, burst of 1000 events in ${burstMs.toFixed(1)} ms: ${burstRenders} full render(s) (aim 0)`);
} finally {
  await harness.stop();
}
