// The Assignment workspace in chromium: median and 95th percentile of full renders with a
// selected button and the picker open (with and without their layout), and of hovers.
import { copyFile, mkdir } from "node:fs/promises";
import { build } from "esbuild";
import { UI_BUILD_OPTIONS } from "../scripts/ui-build-options.mjs";
import { BrowserHarness } from "../tests/browser/harness";

const DIR = "build/bench/assign_render";
const RENDER_AIM_MS = 4;
const HOVER_AIM_MS = 0.5;

await mkdir(DIR, { recursive: true });
await build({ ...UI_BUILD_OPTIONS, entryPoints: { app: "bench/assign_render.page.ts" }, outdir: DIR, format: "esm" });
await copyFile("ui/index.html", `${DIR}/index.html`);

const quantile = (values: number[], q: number): number => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
};
const ms = (v: number) => v.toFixed(2);
const figure = (values: number[]) => `median ${ms(quantile(values, 0.5))} ms (p95 ${ms(quantile(values, 0.95))} ms)`;

const harness = await BrowserHarness.start(DIR);
try {
  const session = await harness.session();
  const page = await session.open();
  await page.waitForFunction(() => window.assignTimes !== undefined, null, { timeout: 60_000 });
  const times = (await page.evaluate(() => window.assignTimes))!;
  if (session.errors.length > 0) throw new Error(session.errors.join("\n"));
  if (times.rebuiltByHover) throw new Error("a hover rebuilt the button list");
  console.log(
    `assignment full render, a button selected and the picker open: ${figure(times.layout)} with layout ` +
      `(DOM only ${ms(quantile(times.dom, 0.5))} ms) over ${times.layout.length} renders (aim < ${RENDER_AIM_MS} ms)`,
  );
  console.log(`assignment hover of a hot zone, tag placed: ${figure(times.zone)} (aim < ${HOVER_AIM_MS} ms)`);
  console.log(`assignment hover of a list row: ${figure(times.row)} (aim < ${HOVER_AIM_MS} ms)`);
} finally {
  await harness.stop();
}
