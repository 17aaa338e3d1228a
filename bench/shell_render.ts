// Full render of the window after a store change, in chromium: median and 95th
// percentile over many renders, with and without the layout they cause.
import { copyFile, mkdir } from "node:fs/promises";
import { build } from "esbuild";
import { UI_BUILD_OPTIONS } from "../scripts/ui-build-options.mjs";
import { BrowserHarness } from "../tests/browser/harness";

const DIR = "build/bench/shell_render";
const AIM_MS = 4;

await mkdir(DIR, { recursive: true });
await build({ ...UI_BUILD_OPTIONS, entryPoints: { app: "bench/shell_render.page.ts" }, outdir: DIR, format: "esm" });
await copyFile("ui/index.html", `${DIR}/index.html`);

const quantile = (values: number[], q: number): number => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
};

const harness = await BrowserHarness.start(DIR);
try {
  const session = await harness.session();
  const page = await session.open();
  await page.waitForFunction(() => window.renderTimes !== undefined, null, { timeout: 60_000 });
  const { dom, layout } = (await page.evaluate(() => window.renderTimes))!;
  if (session.errors.length > 0) throw new Error(session.errors.join("\n"));
  const ms = (v: number) => v.toFixed(2);
  console.log(
    `shell full render after a store change: median ${ms(quantile(layout, 0.5))} ms with layout ` +
      `(p95 ${ms(quantile(layout, 0.95))} ms; DOM only ${ms(quantile(dom, 0.5))} ms) over ${layout.length} renders (aim < ${AIM_MS} ms)`,
  );
} finally {
  await harness.stop();
}
