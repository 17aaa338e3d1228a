// Start-up and memory of the app on the emulated mouse, each against a bare WebKitGTK
// window (bench/bare_window.c) as the floor, run alternately; then the resident alone with
// no window, and the window shown again from the tray. Medians over several runs.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { Session, until } from "../tests/fullstack/harness";
import { memoryMB, processTree } from "../tests/fullstack/processes";
import { activate, trayItem } from "../tests/fullstack/tray-host";

const RUNS = Number(process.env.RUNS ?? 5);
const BARE_WINDOW = "build/bench/bare_window";
/** How long a started window idles before its memory is read. */
const SETTLE_MS = 3000;
/** How long the resident alone idles before its memory is read. */
const HIDDEN_MS = 10_000;

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

interface Start {
  /** Spawn to the page's first paint. */
  paintMs: number;
  pssMB: number;
  rssMB: number;
}

function memory(pid: number): Pick<Start, "pssMB" | "rssMB"> {
  const pids = processTree(pid);
  return { pssMB: memoryMB(pids, "Pss"), rssMB: memoryMB(pids, "Rss") };
}

async function floorStart(): Promise<Start> {
  const session = await Session.start();
  const spawnedAt = Date.now();
  const proc = spawn(BARE_WINDOW, [], { env: session.env, stdio: ["ignore", "pipe", "ignore"], detached: true });
  try {
    const line = await new Promise<string>((res, rej) => {
      createInterface({ input: proc.stdout! }).once("line", res);
      proc.on("error", rej);
      proc.on("exit", (code) => rej(new Error(`the bare window exited (${code}) before its first paint`)));
      setTimeout(() => rej(new Error("the bare window did not paint within 30 s")), 30_000).unref();
    });
    await sleep(SETTLE_MS);
    return { paintMs: Number(line) - spawnedAt, ...memory(proc.pid!) };
  } finally {
    if (proc.exitCode === null && proc.pid) process.kill(-proc.pid, "SIGKILL");
    await session.stop();
  }
}

async function appStart(): Promise<Start> {
  const session = await Session.start();
  try {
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
    await sleep(SETTLE_MS);
    return { paintMs: paintAt - spawnedAt, ...memory(app.proc.pid!) };
  } finally {
    await session.stop();
  }
}

/** PSS of the resident started hidden; nothing asks for its window meanwhile. */
async function hiddenPss(): Promise<number> {
  const session = await Session.start();
  try {
    const app = session.launch(["--hidden"]);
    await until(() => trayItem(session, app.proc.pid!), 10_000, "the tray item on the bus");
    await sleep(HIDDEN_MS);
    return memoryMB(processTree(app.proc.pid!), "Pss");
  } finally {
    await session.stop();
  }
}

/** Activate on the tray item to the window reported visible, each time after a close hid it. */
async function showsFromTray(): Promise<number[]> {
  const session = await Session.start();
  try {
    const app = session.launch();
    await app.ready();
    await until(async () => (await app.window()).visible, 10_000, "the window to map");
    const item = await until(() => trayItem(session, app.proc.pid!), 10_000, "the tray item on the bus");
    const times: number[] = [];
    for (let run = 0; run < RUNS; run++) {
      await app.eval("window.__quillsparkHost.win('close')");
      await until(async () => !(await app.window()).visible, 10_000, "the window to hide");
      // The figure includes spawning gdbus, as a tray host's own call would not.
      const start = performance.now();
      const called = activate(session, item);
      while (!(await app.window()).visible) {
        if (performance.now() - start > 10_000) throw new Error("the window did not show from the tray");
        await sleep(5);
      }
      times.push(performance.now() - start);
      await called;
    }
    return times;
  } finally {
    await session.stop();
  }
}

const floor: Start[] = [];
const shown: Start[] = [];
for (let run = 0; run < RUNS; run++) {
  floor.push(await floorStart());
  shown.push(await appStart());
}
const hidden: number[] = [];
for (let run = 0; run < RUNS; run++) hidden.push(await hiddenPss());
const shows = await showsFromTray();

const of = (starts: Start[], key: keyof Start) => median(starts.map((s) => s[key]));
const paintRatio = of(shown, "paintMs") / of(floor, "paintMs");
const pssRatio = of(shown, "pssMB") / of(floor, "pssMB");
const over = `over ${RUNS} runs`;
console.log(`bare WebKitGTK window to first paint (floor): median ${of(floor, "paintMs").toFixed(0)} ms ${over}`);
console.log(`app to first paint, window shown: median ${of(shown, "paintMs").toFixed(0)} ms ${over}`);
console.log(`app / floor first paint: ${paintRatio.toFixed(2)} (aim ≤ 1.05)`);
console.log(
  `bare window memory, process tree, ${SETTLE_MS / 1000} s after first paint (floor): median PSS ${of(floor, "pssMB").toFixed(1)} MB (RSS ${of(floor, "rssMB").toFixed(1)} MB) ${over}`,
);
console.log(
  `app memory, process tree, ${SETTLE_MS / 1000} s after first paint: median PSS ${of(shown, "pssMB").toFixed(1)} MB (RSS ${of(shown, "rssMB").toFixed(1)} MB) ${over}`,
);
console.log(`app / floor PSS: ${pssRatio.toFixed(2)} (aim ≤ 1.00)`);
console.log(
  `resident started hidden, process tree after ${HIDDEN_MS / 1000} s: median PSS ${median(hidden).toFixed(1)} MB ${over} (aim < 10 MB)`,
);
console.log(`show from the tray, Activate to window visible: median ${median(shows).toFixed(0)} ms ${over} (aim < 100 ms)`);
