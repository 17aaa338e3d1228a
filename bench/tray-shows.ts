// Shared by the benchmarks that show the window from the tray: medians, hiding the
// window, and a timed tray click.
import { until, type AppProcess, type Session } from "../tests/fullstack/harness";
import { activate } from "../tests/fullstack/tray-host";

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

/** Activate on the tray item to the window reported visible, in ms. */
export async function showFromTray(session: Session, app: AppProcess, item: string): Promise<number> {
  // The figure includes spawning gdbus, which a tray host's own call would not.
  const start = performance.now();
  const called = activate(session, item);
  while (!(await app.window()).visible) {
    if (performance.now() - start > 30_000) throw new Error("the window did not show from the tray");
    await sleep(5);
  }
  const ms = performance.now() - start;
  await called;
  return ms;
}

export async function hide(app: AppProcess): Promise<void> {
  await app.eval("window.__quillsparkHost.win('close')");
  await until(async () => !(await app.window()).visible, 10_000, "the window to hide");
}

/** Hides the window and waits for its process to end (the app launched with a short idle time). */
export async function hideUntilEnded(app: AppProcess): Promise<void> {
  await hide(app);
  await until(async () => (await app.window()).process === null, 10_000, "the window process to end");
}
