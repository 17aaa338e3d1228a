import { parseButtonTable, toHex, type Bytes } from "../formats";
import { errorText } from "../shared/error-text";
import { notifyAll } from "../shared/listeners";
import type { ActiveProfile } from "./active-profile";
import { verifyFailure } from "./failure-text";
import { entryDifferences, planSync, type WriteJob } from "./plan";
import { macroKey } from "./records";
import type { Session } from "./session";
import type { SyncJob } from "./types";

export const SYNC_DELAY_MS = 1200;
const TABLE_BLOCKS = 5;
const MACRO_BLOCKS = 42;

/** Keeps the mouse in line with the configuration: a run a little after each change writes what differs. */
export interface Writer {
  schedule(delayMs?: number): void;
  /** Drops a run still waiting for its delay. */
  cancel(): void;
  /** A run is queued or writing. */
  readonly busy: boolean;
  /** Shows a write of this kind in the sync state, `queue` writes being left. */
  showWrite(kind: SyncJob["kind"], profile: number, key: number | undefined, queue: number): void;
  /** Macro slots are never read back: a cut write forgets the slot's record, so whatever version comes next is written. */
  writeMacroSlot(profile: number, slot: number, bytes: Bytes): Promise<void>;
  /** Hands the host's block progress to the sync state. */
  readonly progress: (done: number, total: number) => void;
}

export function createWriter(session: Session, active: ActiveProfile): Writer {
  const { store, access, timers, log, known, written } = session;
  let timer: unknown;
  let queued = false;
  /** Set each time a run falls due; the run looks at it between writes and plans again. */
  let rerun = false;

  function cancel(): void {
    if (timer === undefined) return;
    timers.clearTimeout(timer);
    timer = undefined;
  }

  function schedule(delayMs = SYNC_DELAY_MS): void {
    const { phase } = session.state;
    if (phase === "offline" || phase === "reading") return;
    cancel();
    if (phase === "idle") session.update({ phase: "pending" });
    timer = timers.setTimeout(() => {
      timer = undefined;
      queueRun();
    }, delayMs);
  }

  const progress = (done: number, total: number) => session.update({ done, total });

  function showWrite(kind: SyncJob["kind"], profile: number, key: number | undefined, queue: number): void {
    const job: SyncJob = key === undefined ? { kind, profile } : { kind, profile, key };
    session.update({ phase: "writing", job, done: 0, total: kind === "macro" ? MACRO_BLOCKS : TABLE_BLOCKS, queue });
  }

  async function writeMacroSlot(profile: number, slot: number, bytes: Bytes): Promise<void> {
    try {
      await access.writeMacroSlot(profile, slot, bytes, progress);
    } catch (error) {
      written.forget(macroKey(profile, slot));
      await written.save().catch(() => {});
      throw error;
    }
  }

  async function verifyTable(job: WriteJob): Promise<void> {
    const number = job.profile + 1;
    const back = await access.readButtonTable(job.profile);
    if (toHex(back) !== job.hex) {
      const diffs = entryDifferences(job.bytes, back);
      const listed = diffs.map((d) => "slot " + d.index + ": voulu " + toHex(d.ours) + " / souris " + toHex(d.mouse));
      log.add("VERIFY FAIL table P" + number + ": " + (listed.length > 0 ? listed.join(" ; ") : "header/checksum"));
      throw verifyFailure(number, diffs.length);
    }
    log.add("table P" + number + " écrite et relue OK");
    known.set(job.profile, parseButtonTable(job.bytes).entries);
    if (job.profile === session.activeIndex()) {
      await access.setActiveProfile(job.profile);
      active.markSent(job.profile);
      log.add("profil " + number + " resélectionné (rechargement)");
    }
  }

  async function writeJob(job: WriteJob, queue: number): Promise<void> {
    showWrite(job.kind, job.profile, job.key, queue);
    if (job.kind === "macro") {
      await writeMacroSlot(job.profile, job.key!, job.bytes);
      log.add("macro P" + (job.profile + 1) + "·" + job.key + " écrite (" + job.bytes.length + " o)");
    } else {
      await access.writeButtonTable(job.profile, job.bytes, progress);
      await verifyTable(job);
    }
    written.set(job.recordKey, job.hex);
    await written.save();
  }

  async function passes(): Promise<void> {
    while (rerun) {
      rerun = false;
      const cfg = store.cfg;
      const { jobs, kept, blocked } = planSync(cfg, (i) => known.get(i), written.current);
      session.update({ kept });
      if (!cfg.deviceWrites) {
        if (jobs.length > 0) log.add("écriture coupée : " + jobs.length + " écriture(s) en attente");
        session.update({ phase: jobs.length > 0 ? "readonly" : "idle", queue: jobs.length, job: null });
        return;
      }
      for (const [i, job] of jobs.entries()) {
        if (rerun) break;
        await writeJob(job, jobs.length - i);
      }
      if (!rerun) session.update({ phase: blocked ? "blocked" : "idle", job: null, queue: 0, error: null });
    }
  }

  async function run(): Promise<void> {
    try {
      // The mouse went while the run waited its turn: the next connection plans again.
      if (session.state.phase !== "offline") await passes();
    } catch (error) {
      const text = errorText(error);
      log.add("ERREUR écriture : " + text);
      session.update({ phase: "error", job: null, error: text });
      notifyAll(session.errorListeners, text);
    } finally {
      rerun = false;
      queued = false;
    }
  }

  // One run at a time: a change while one waits or writes only asks it to plan again.
  function queueRun(): void {
    rerun = true;
    if (queued) return;
    queued = true;
    void session.queue.run(run);
  }

  return {
    schedule,
    cancel,
    get busy() {
      return queued;
    },
    showWrite,
    writeMacroSlot,
    progress,
  };
}
