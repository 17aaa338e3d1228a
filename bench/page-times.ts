// Shared by the in-page benchmarks: builds a bench page with the UI's own build options,
// opens it in chromium and hands back the times it publishes on `window[global]`.
import { copyFile, mkdir } from "node:fs/promises";
import { build } from "esbuild";
import { UI_BUILD_OPTIONS } from "../scripts/ui-build-options.mjs";
import { BrowserHarness } from "../tests/browser/harness";

export async function pageTimes<K extends keyof Window>(
  name: string,
  global: K,
  timeoutMs = 60_000,
): Promise<NonNullable<Window[K]>> {
  const dir = `build/bench/${name}`;
  await mkdir(dir, { recursive: true });
  await build({ ...UI_BUILD_OPTIONS, entryPoints: { app: `bench/${name}.page.ts` }, outdir: dir, format: "esm" });
  await copyFile("ui/index.html", `${dir}/index.html`);
  const harness = await BrowserHarness.start(dir);
  try {
    const session = await harness.session();
    const page = await session.open();
    await page.waitForFunction((g) => window[g] !== undefined, global, { timeout: timeoutMs });
    const times = await page.evaluate((g) => window[g], global);
    if (session.errors.length > 0) throw new Error(session.errors.join("\n"));
    return times as NonNullable<Window[K]>;
  } finally {
    await harness.stop();
  }
}

export function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
}
