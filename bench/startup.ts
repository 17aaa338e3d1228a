// Cold start to the UI's first paint, and the resident memory of the host plus its web
// processes while idle with the window shown; medians over several runs.
import { readFileSync, readdirSync } from "node:fs";
import { Session, until } from "../tests/fullstack/harness";

const RUNS = Number(process.env.RUNS ?? 7);
const IDLE_MS = 3000;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

function children(pid: number): number[] {
  const out: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid === pid) out.push(Number(entry));
    } catch {
      // gone
    }
  }
  return out;
}

function tree(pid: number): number[] {
  return [pid, ...children(pid).flatMap(tree)];
}

/** kB of a /proc/<pid>/smaps_rollup field, 0 when unreadable. */
function field(pid: number, name: string): number {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(text)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

const paints: number[] = [];
const rss: number[] = [];
const pss: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const session = await Session.start();
  const spawnedAt = Date.now();
  const app = session.launch();
  await app.ready();
  const paintAt = await until(
    () =>
      app.eval<number | null>(
        "const p = performance.getEntriesByType('paint')[0]; return p ? performance.timeOrigin + p.startTime : null",
      ),
    30_000,
    "the first paint",
  );
  paints.push(paintAt - spawnedAt);
  await new Promise((r) => setTimeout(r, IDLE_MS));
  const pids = tree(app.proc.pid!);
  rss.push(pids.reduce((sum, p) => sum + field(p, "Rss"), 0) / 1024);
  pss.push(pids.reduce((sum, p) => sum + field(p, "Pss"), 0) / 1024);
  await session.stop();
}

console.log(`cold start to first paint: median ${median(paints).toFixed(0)} ms over ${RUNS} runs (aim < 400 ms)`);
console.log(`idle memory, host + web processes: median RSS ${median(rss).toFixed(1)} MB, PSS ${median(pss).toFixed(1)} MB (aim < 150 MB)`);
