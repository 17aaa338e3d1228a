// In the page, shared by the render benchmarks: the window booted on the simulated mouse
// once its first sync run settled, and a timed loop of store changes.
import { boot } from "../ui/shell";
import { PLUGS } from "../ui/views";

export const WARM_UP = 50;

export async function settledShell(): Promise<Shell> {
  const shell = await boot(PLUGS);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  return shell;
}

type Shell = Awaited<ReturnType<typeof boot>>;

/**
 * Times `runs` renders, each of a store change `change(i)` drawn at once (the window draws
 * it at the next frame): the DOM patched, then with the layout it causes.
 */
export function timeRenders(shell: Shell, runs: number, change: (i: number) => void): { dom: number[]; layout: number[] } {
  const dom: number[] = [];
  const layout: number[] = [];
  for (let i = 0; i < WARM_UP + runs; i++) {
    const start = performance.now();
    change(i);
    shell.renderer.render();
    const built = performance.now();
    void document.body.offsetHeight; // style and layout of the new elements
    const laidOut = performance.now();
    if (i < WARM_UP) continue;
    dom.push(built - start);
    layout.push(laidOut - start);
  }
  return { dom, layout };
}
