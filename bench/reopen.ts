// A tray click to the sync pill's "Mouse up to date" after the window process ended,
// the emulated mouse at its real pacing: with the tables the resident kept, and after the
// mouse was unplugged and plugged back meanwhile (the full read). Medians over several runs.
import { Session, type AppProcess } from "../tests/fullstack/harness";
import { trayItem } from "../tests/fullstack/tray-host";
import { hideUntilEnded, median, showFromTray, sleep } from "./tray-shows";

const RUNS = Number(process.env.RUNS ?? 5);
const UP_TO_DATE = "Mouse up to date";
/** The first opening imports the mouse at its real pacing: tables, macro slots, backup. */
const FIRST_OPENING_MS = 180_000;

interface Reopening {
  ms: number;
  /** Frames carrying a button table sent to the mouse meanwhile. */
  tableFrames: number;
}

async function upToDate(app: AppProcess, start: number, withinMs: number): Promise<void> {
  // A page still booting has no pill yet.
  while ((await app.text(".sb-sync-text").catch(() => "")) !== UP_TO_DATE) {
    if (performance.now() - start > withinMs) throw new Error(`the mouse was not up to date within ${withinMs} ms`);
    await sleep(5);
  }
}

async function reopening(session: Session, app: AppProcess, item: string, replugged: boolean): Promise<Reopening> {
  await hideUntilEnded(app);
  if (replugged) await app.replug();
  const before = (await app.mouse()).tableFrames;
  const start = performance.now();
  await showFromTray(session, app, item);
  await upToDate(app, start, 60_000);
  const ms = performance.now() - start;
  return { ms, tableFrames: (await app.mouse()).tableFrames - before };
}

const session = await Session.start();
const kept: Reopening[] = [];
const replugged: Reopening[] = [];
try {
  const app = session.launch([], { QUILLSPARK_SIM_WINDOW_IDLE_MS: "300" });
  const item = await trayItem(session, app);
  await upToDate(app, performance.now(), FIRST_OPENING_MS);
  for (let run = 0; run < RUNS; run++) {
    kept.push(await reopening(session, app, item, false));
    replugged.push(await reopening(session, app, item, true));
  }
} finally {
  await session.stop();
}

const report = (what: string, runs: Reopening[], aim: string) =>
  console.log(
    `${what}: median ${median(runs.map((r) => r.ms)).toFixed(0)} ms over ${RUNS} runs${aim} ` +
      `(button-table frames sent: ${runs.map((r) => r.tableFrames).join(", ")})`,
  );
report("tray click to \"Mouse up to date\" after the window process ended", kept, " (aim < 1500 ms)");
report("the same after the mouse was unplugged and plugged back meanwhile", replugged, "");
