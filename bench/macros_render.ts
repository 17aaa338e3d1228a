// Macros workspace in chromium: a full render with a 200-step macro selected, and one
// recorded input during a recording; medians and 95th percentiles.
import { copyFile, mkdir } from "node:fs/promises";
import { build } from "esbuild";
import { UI_BUILD_OPTIONS } from "../scripts/ui-build-options.mjs";
import { BrowserHarness } from "../tests/browser/harness";

const DIR = "build/bench/macros_render";
const RENDER_AIM_MS = 6;
const INPUT_AIM_MS = 1;

await mkdir(DIR, { recursive: true });
await build({ ...UI_BUILD_OPTIONS, entryPoints: { app: "bench/macros_render.page.ts" }, outdir: DIR, format: "esm" });
await copyFile("ui/index.html", `${DIR}/index.html`);

const quantile = (values: number[], q: number): number => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
};

const harness = await BrowserHarness.start(DIR);
try {
  const session = await harness.session();
  const page = await session.open();
  await page.waitForFunction(() => window.macroTimes !== undefined, null, { timeout: 120_000 });
  const { render, input } = (await page.evaluate(() => window.macroTimes))!;
  if (session.errors.length > 0) throw new Error(session.errors.join("\n"));
  const ms = (v: number) => v.toFixed(2);
  console.log(
    `macros full render, 200-step macro selected: median ${ms(quantile(render, 0.5))} ms with layout ` +
      `(p95 ${ms(quantile(render, 0.95))} ms) over ${render.length} renders (aim < ${RENDER_AIM_MS} ms)`,
  );
  console.log(
    `one recorded input (append and live line): median ${ms(quantile(input, 0.5))} ms ` +
      `(p95 ${ms(quantile(input, 0.95))} ms) over ${input.length} inputs (aim < ${INPUT_AIM_MS} ms)`,
  );
} finally {
  await harness.stop();
}
