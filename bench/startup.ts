// Start-up and memory of the app on the emulated mouse, each against a bare WebKitGTK
// window (bench/bare_window.c) as the floor, run alternately; then the resident alone with
// no window, and the window shown again from the tray. Medians over several runs.
import { spawn, type ChildProcess } from "node:child_process";
import { readFileSync } from "node:fs";
import { createInterface } from "node:readline";
import { descendants, FAST_MOUSE, Session, until } from "../tests/fullstack/harness";
import { trayItem } from "../tests/fullstack/tray-host";
import { hide, hideUntilEnded, median, showFromTray, sleep } from "./tray-shows";

const RUNS = Number(process.env.RUNS ?? 5);
const BARE_WINDOW = "build/bench/bare_window";
/** How long a started window idles before its memory is read. */
const SETTLE_MS = 3000;
/** How long the resident alone idles before its memory is read. */
const HIDDEN_MS = 10_000;

/** The page's first paint, epoch ms, or null before it. */
const FIRST_PAINT =
  "const p = performance.getEntriesByType('paint')[0]; return p ? performance.timeOrigin + p.startTime : null";

interface Start {
  /** Spawn to the page's first paint. */
  paintMs: number;
  pssMB: number;
  rssMB: number;
}

/** MB of a /proc/<pid>/smaps_rollup field summed over `pid` and its descendants. */
function treeMB(pid: number, field: "Pss" | "Rss"): number {
  const pattern = new RegExp(`^${field}:\\s+(\\d+) kB`, "m");
  let kB = 0;
  for (const each of [pid, ...descendants(pid).map((p) => p.pid)]) {
    try {
      kB += Number(pattern.exec(readFileSync(`/proc/${each}/smaps_rollup`, "utf8"))?.[1] ?? 0);
    } catch {
      // ended meanwhile
    }
  }
  return kB / 1024;
}

function memory(pid: number): Pick<Start, "pssMB" | "rssMB"> {
  return { pssMB: treeMB(pid, "Pss"), rssMB: treeMB(pid, "Rss") };
}

/** Spawns the bare window in `session`; resolves with it once it painted, and the spawn-to-paint time. */
async function bareWindow(session: Session): Promise<{ proc: ChildProcess; paintMs: number }> {
  const spawnedAt = Date.now();
  const proc = spawn(BARE_WINDOW, [], { env: session.env, stdio: ["ignore", "pipe", "ignore"], detached: true });
  try {
    const line = await new Promise<string>((res, rej) => {
      createInterface({ input: proc.stdout! }).once("line", res);
      proc.on("error", rej);
      proc.on("exit", (code) => rej(new Error(`the bare window exited (${code}) before its first paint`)));
      setTimeout(() => rej(new Error("the bare window did not paint within 30 s")), 30_000).unref();
    });
    return { proc, paintMs: Number(line) - spawnedAt };
  } catch (error) {
    endBareWindow(proc);
    throw error;
  }
}

function endBareWindow(proc: ChildProcess): void {
  if (proc.exitCode === null && proc.pid) process.kill(-proc.pid, "SIGKILL");
}

async function floorStart(): Promise<Start> {
  const session = await Session.start();
  try {
    const bare = await bareWindow(session);
    try {
      await sleep(SETTLE_MS);
      return { paintMs: bare.paintMs, ...memory(bare.proc.pid!) };
    } finally {
      endBareWindow(bare.proc);
    }
  } finally {
    await session.stop();
  }
}

async function appStart(): Promise<Start> {
  const session = await Session.start();
  try {
    const spawnedAt = Date.now();
    const app = session.launch();
    await app.ready();
    const paintAt = await until(() => app.eval<number | null>(FIRST_PAINT), 30_000, "the first paint");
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
    await trayItem(session, app);
    await sleep(HIDDEN_MS);
    return treeMB(app.proc.pid!, "Pss");
  } finally {
    await session.stop();
  }
}

/** Shows from the tray while the hidden window's process lives on. */
async function warmShows(): Promise<number[]> {
  const session = await Session.start();
  try {
    const app = session.launch([], FAST_MOUSE);
    await app.ready();
    const item = await trayItem(session, app);
    const times: number[] = [];
    for (let run = 0; run < RUNS; run++) {
      await hide(app);
      times.push(await showFromTray(session, app, item));
    }
    return times;
  } finally {
    await session.stop();
  }
}

interface ColdShow {
  visibleMs: number;
  paintMs: number;
  /** The bare window's spawn to first paint, measured right after, in the same session. */
  barePaintMs: number;
}

/**
 * Shows from the tray after the hidden window's process ended: to visible, and to the new
 * page's first paint; each followed by a bare window's cold start as the floor.
 */
async function coldShows(): Promise<ColdShow[]> {
  const session = await Session.start();
  try {
    const app = session.launch([], { ...FAST_MOUSE, QUILLSPARK_SIM_WINDOW_IDLE_MS: "300" });
    await app.ready();
    const item = await trayItem(session, app);
    const shows: ColdShow[] = [];
    for (let run = 0; run < RUNS; run++) {
      await hideUntilEnded(app);
      const startedAt = Date.now();
      const visibleMs = await showFromTray(session, app, item);
      const paintAt = await until(() => app.eval<number | null>(FIRST_PAINT), 30_000, "the first paint");
      const bare = await bareWindow(session);
      endBareWindow(bare.proc);
      shows.push({ visibleMs, paintMs: paintAt - startedAt, barePaintMs: bare.paintMs });
    }
    return shows;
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
const warm = await warmShows();
const cold = await coldShows();

const of = (starts: Start[], key: keyof Start) => median(starts.map((s) => s[key]));
const paintRatio = of(shown, "paintMs") / of(floor, "paintMs");
const pssRatio = of(shown, "pssMB") / of(floor, "pssMB");
const rssRatio = of(shown, "rssMB") / of(floor, "rssMB");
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
// PSS shares pages out among every process mapping them, so it moves with whatever else
// runs on the machine; RSS, in brackets, does not.
console.log(`app / floor PSS: ${pssRatio.toFixed(2)} (RSS ${rssRatio.toFixed(2)}) (aim ≤ 1.00)`);
console.log(
  `resident started hidden, process tree after ${HIDDEN_MS / 1000} s: median PSS ${median(hidden).toFixed(1)} MB ${over} (aim < 10 MB)`,
);
console.log(`show from the tray, Activate to window visible: median ${median(warm).toFixed(0)} ms ${over} (aim < 100 ms)`);
const coldOf = (key: keyof ColdShow) => median(cold.map((c) => c[key]));
console.log(
  `show from the tray after the window process ended: median ${coldOf("visibleMs").toFixed(0)} ms to window visible, ${coldOf("paintMs").toFixed(0)} ms to first paint ${over}`,
);
console.log(
  `bare window to first paint, alternating with those shows: median ${coldOf("barePaintMs").toFixed(0)} ms; show / bare window: ${(coldOf("paintMs") / coldOf("barePaintMs")).toFixed(2)} (aim ≤ 1.05)`,
);
