import { statusEventOf, type Access } from "../access";
import { parseButtonTable, toHex, type Bytes, type Entry } from "../formats";
import { importDevice, PROFILE_SLOTS, type Store } from "../model";
import { errorText } from "../shared/error-text";
import { notifyAll } from "../shared/listeners";
import { err, ok, type Result } from "../shared/result";
import { pageTimers, type Timers } from "../shared/timers";
import { createBatteryWatch } from "./battery";
import { diagnosticReport } from "./diagnostic";
import { BUSY, verifyFailure, WRITES_OFF } from "./failure-text";
import { createLog } from "./log";
import { entryDifferences, planSync, type WriteJob } from "./plan";
import {
  BACKUP_KEY, backupOf, keptStateOf, macroKey, REREAD_KEY, restorePlanOf, STATE_KEPT_KEY, tableKey, WRITTEN_KEY,
  writtenRecordOf, type RestorePlan, type RestoreWrite, type WrittenRecord,
} from "./records";
import { initialDevice, initialState, type DeviceRecord, type SyncJob, type SyncState } from "./types";

export const SYNC_DELAY_MS = 1200;
export const SWARM_CHECK_MS = 3000;
const TABLE_BLOCKS = 5;
const MACRO_BLOCKS = 42;

export interface SyncDeps {
  store: Store;
  access: Access;
  timers?: Timers;
  now?: () => number;
}

export interface SyncEngine {
  readonly device: DeviceRecord;
  readonly state: SyncState;
  /** The log lines, oldest first. */
  readonly log: readonly string[];

  onState(listener: () => void): () => void;
  onSyncError(listener: (text: string) => void): () => void;
  onLowBattery(listener: (percent: number) => void): () => void;

  /** Status, reads, first import, backup, then a first sync. Never rejects: failures end in phase `error`. */
  connect(): Promise<void>;
  /** Reads the mouse again and imports it over the configuration, keeping the library's other macros. */
  reread(): Promise<void>;
  schedule(delayMs?: number): void;
  /** Writes the backup back, then reads the mouse again. Fails with "no backup", "writes off", "busy" or a write error. */
  restore(): Promise<Result<void>>;
  diagnostic(): string;
  /** Follows the host's device-status events and, with a host, watches for the maker's program. Returns the stop. */
  start(): () => void;

  checkSwarm(): Promise<void>;
  /** The host has already made this profile index active on the mouse. */
  markSent(profileIndex: number): void;
  setAutoExe(exe: string | null): void;
}

export function createSyncEngine({ store, access, timers = pageTimers, now = Date.now }: SyncDeps): SyncEngine {
  let device = initialDevice();
  let state = initialState();
  const log = createLog(now);
  const stateListeners = new Set<() => void>();
  const errorListeners = new Set<(text: string) => void>();
  const batteryListeners = new Set<(percent: number) => void>();
  const watchBattery = createBatteryWatch((percent) => notifyAll(batteryListeners, percent));
  /** The mouse's entries by profile index, as last read or written and verified. */
  const known = new Map<number, readonly Entry[]>();
  let written: WrittenRecord = {};
  let timer: unknown;
  let busy = false;
  let rerun = false;
  let lastSent: number | null = null;
  let rereadAsked = false;
  /** Whether a re-read left asked by an earlier run of the program was looked for. */
  let storedRereadChecked = false;
  let connecting: Promise<void> = Promise.resolve();

  function update(patch: Partial<SyncState>): void {
    const phaseChanged = patch.phase !== undefined && patch.phase !== state.phase;
    state = { ...state, ...patch };
    notifyAll(stateListeners);
    if (phaseChanged) store.refresh();
  }

  const saveWritten = () => access.saveState(WRITTEN_KEY, { ...written });
  const activeIndex = () => store.profile().slot - 1;

  function cancelTimer(): void {
    if (timer === undefined) return;
    timers.clearTimeout(timer);
    timer = undefined;
  }

  function setSwarm(running: boolean): void {
    if (running === state.swarm) return;
    update({ swarm: running });
    store.refresh();
  }

  // ---- connecting

  /** The request is stored as well, so that a re-read that cannot run now still runs after a restart. */
  async function setReread(asked: boolean): Promise<void> {
    rereadAsked = asked;
    await access.saveState(REREAD_KEY, asked).catch((error: unknown) => log.add("ERREUR relecture : " + errorText(error)));
  }

  async function checkStoredReread(): Promise<void> {
    if (storedRereadChecked) return;
    if ((await access.loadState(REREAD_KEY)) === true) rereadAsked = true;
    storedRereadChecked = true;
  }

  /** A failed check must not keep the mouse from connecting: it counts as not running. */
  async function swarmAtConnect(): Promise<boolean> {
    try {
      return await access.swarmRunning();
    } catch (error) {
      log.add("swarm : vérification impossible (" + errorText(error) + "), compté comme fermé");
      return false;
    }
  }

  async function readTables(): Promise<Entry[][]> {
    const tables: Entry[][] = [];
    update({ phase: "reading", job: { kind: "read", profile: 0 }, done: 0, total: PROFILE_SLOTS });
    for (let profile = 0; profile < PROFILE_SLOTS; profile++) {
      update({ job: { kind: "read", profile }, done: profile, total: PROFILE_SLOTS });
      const bytes = await access.readButtonTable(profile);
      const table = parseButtonTable(bytes);
      known.set(profile, table.entries);
      tables.push(table.entries);
      written[tableKey(profile)] = toHex(bytes);
      log.add("table P" + (profile + 1) + " lue (checksum " + (table.checksumOk ? "OK" : "FAUX") + ")");
    }
    return tables;
  }

  async function importMouse(tables: Entry[][]): Promise<void> {
    const reread = rereadAsked;
    const imported = await importDevice(tables, async (profile, slot) => {
      update({ job: { kind: "read", profile, key: slot } });
      const bytes = await access.readMacroSlot(profile, slot);
      if (bytes) written[macroKey(profile, slot)] = toHex(bytes);
      else delete written[macroKey(profile, slot)];
      return bytes;
    });
    store.applyDeviceImport(imported.bindings, imported.macros, device.activeProfile, { reread });
    if (reread) await setReread(false);
  }

  async function backUpOnce(): Promise<void> {
    const backup = backupOf(written, now());
    if (!backup || (await access.loadState(BACKUP_KEY)) !== null) return;
    // The record of what the mouse held was lost, its backup with it: this one is only the
    // mouse as it is now, and says so.
    const lost = keptStateOf(await access.loadState(STATE_KEPT_KEY));
    await access.saveState(BACKUP_KEY, lost ? { ...backup, afterLoss: lost } : backup);
  }

  async function connectOnce(): Promise<void> {
    cancelTimer();
    try {
      const [status, swarm] = await Promise.all([access.deviceStatus(), swarmAtConnect()]);
      const changed = JSON.stringify(status) !== JSON.stringify(device);
      device = status;
      setSwarm(swarm);
      if (changed) store.refresh();
      log.add("connexion : " + JSON.stringify(device) + " swarm=" + swarm);
      if (!device.connected) {
        update({ phase: "offline", job: null });
        return;
      }
      written = writtenRecordOf(await access.loadState(WRITTEN_KEY));
      await checkStoredReread();
      const tables = await readTables();
      if (!store.cfg.importedFromDevice || rereadAsked) await importMouse(tables);
      await saveWritten();
      await backUpOnce();
      update({ phase: "idle", job: null, error: null });
      schedule(0);
    } catch (error) {
      const text = errorText(error);
      log.add("ERREUR lecture : " + text);
      update({ phase: "error", job: null, error: text });
    }
  }

  // Connections queue behind each other: a re-read asked during one waits for it.
  function connect(): Promise<void> {
    connecting = connecting.then(connectOnce);
    return connecting;
  }

  // ---- the sync run

  function schedule(delayMs = SYNC_DELAY_MS): void {
    if (state.phase === "offline" || state.phase === "reading") return;
    cancelTimer();
    if (state.phase === "idle") update({ phase: "pending" });
    timer = timers.setTimeout(() => {
      timer = undefined;
      void runSync();
    }, delayMs);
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
    if (job.profile === activeIndex()) {
      await access.setActiveProfile(job.profile);
      lastSent = job.profile;
      log.add("profil " + number + " resélectionné (rechargement)");
    }
  }

  function writingJob(kind: SyncJob["kind"], profile: number, key: number | undefined, queue: number): void {
    const job: SyncJob = key === undefined ? { kind, profile } : { kind, profile, key };
    update({ phase: "writing", job, done: 0, total: kind === "macro" ? MACRO_BLOCKS : TABLE_BLOCKS, queue });
  }

  const progress = (done: number, total: number) => update({ done, total });

  /** Macro slots are never read back: a cut write forgets the slot's record, so whatever version comes next is written. */
  async function writeMacroSlot(profile: number, slot: number, bytes: Bytes): Promise<void> {
    try {
      await access.writeMacroSlot(profile, slot, bytes, progress);
    } catch (error) {
      delete written[macroKey(profile, slot)];
      await saveWritten().catch(() => {});
      throw error;
    }
  }

  async function writeJob(job: WriteJob, queue: number): Promise<void> {
    writingJob(job.kind, job.profile, job.key, queue);
    if (job.kind === "macro") {
      await writeMacroSlot(job.profile, job.key!, job.bytes);
      log.add("macro P" + (job.profile + 1) + "·" + job.key + " écrite (" + job.bytes.length + " o)");
    } else {
      await access.writeButtonTable(job.profile, job.bytes, progress);
      await verifyTable(job);
    }
    written[job.recordKey] = job.hex;
    await saveWritten();
  }

  async function syncPasses(): Promise<void> {
    while (rerun) {
      rerun = false;
      const cfg = store.cfg;
      const { jobs, kept, blocked } = planSync(cfg, (i) => known.get(i), written);
      update({ kept });
      if (!cfg.deviceWrites) {
        if (jobs.length > 0) log.add("écriture coupée : " + jobs.length + " écriture(s) en attente");
        update({ phase: jobs.length > 0 ? "readonly" : "idle", queue: jobs.length, job: null });
        return;
      }
      for (const [i, job] of jobs.entries()) {
        if (rerun) break;
        await writeJob(job, jobs.length - i);
      }
      if (!rerun) update({ phase: blocked ? "blocked" : "idle", job: null, queue: 0, error: null });
    }
  }

  async function runSync(): Promise<void> {
    rerun = true;
    if (busy) return;
    busy = true;
    try {
      await syncPasses();
    } catch (error) {
      const text = errorText(error);
      log.add("ERREUR écriture : " + text);
      update({ phase: "error", job: null, error: text });
      notifyAll(errorListeners, text);
    } finally {
      rerun = false;
      busy = false;
    }
  }

  // ---- active profile, restore, events

  function pushActive(): void {
    const index = activeIndex();
    if (index === lastSent || state.phase === "offline") return;
    lastSent = index;
    access.setActiveProfile(index).catch((error: unknown) => {
      // Not sent after all: the next change tries again.
      if (lastSent === index) lastSent = null;
      log.add("ERREUR profil actif : " + errorText(error));
    });
  }

  store.onDeviceChange(() => {
    schedule();
    pushActive();
  });

  async function restoreWrites(slots: RestoreWrite[], tables: RestoreWrite[]): Promise<void> {
    try {
      for (const [i, w] of slots.entries()) {
        writingJob("macro", w.profile, w.slot, slots.length + tables.length - i);
        await writeMacroSlot(w.profile, w.slot!, w.bytes);
        written[macroKey(w.profile, w.slot!)] = w.hex;
      }
      for (const [i, w] of tables.entries()) {
        writingJob("table", w.profile, undefined, tables.length - i);
        await access.writeButtonTable(w.profile, w.bytes, progress);
        written[tableKey(w.profile)] = w.hex;
      }
    } catch (error) {
      // What reached the mouse before the failure is recorded all the same: macro slots
      // are not read back at the next connection, so a stale record would never be mended.
      await saveWritten().catch(() => {});
      throw error;
    }
    await saveWritten();
    log.add("restauration : " + slots.length + " slot(s) macro et " + tables.length + " tables écrits");
  }

  async function loadRestorePlan(): Promise<Result<RestorePlan>> {
    try {
      return restorePlanOf(await access.loadState(BACKUP_KEY));
    } catch (error) {
      return err(errorText(error));
    }
  }

  async function restore(): Promise<Result<void>> {
    const plan = await loadRestorePlan();
    if (!plan.ok) return plan;
    if (!store.cfg.deviceWrites) return err(WRITES_OFF);
    if (busy) return err(BUSY);
    busy = true;
    cancelTimer();
    try {
      await restoreWrites(plan.value.slots, plan.value.tables);
    } catch (error) {
      const text = errorText(error);
      log.add("ERREUR restauration : " + text);
      busy = false;
      // Part of the backup may be on the mouse now: bring it back in line with the configuration.
      if (device.connected) {
        update({ phase: "pending", job: null });
        schedule(0);
      } else {
        update({ phase: "offline", job: null });
      }
      return err(text);
    }
    busy = false;
    await setReread(true);
    await connect();
    return ok(undefined);
  }

  function onDeviceStatus(payload: unknown): void {
    const event = statusEventOf(payload);
    if (!event) return;
    const wasConnected = device.connected;
    device = { ...device, ...event, simulated: false };
    if (!wasConnected && device.connected) {
      void connect();
      return;
    }
    if (wasConnected && !device.connected) {
      cancelTimer();
      update({ phase: "offline", job: null });
      store.refresh();
      return;
    }
    watchBattery(device);
    store.refresh();
  }

  async function checkSwarm(): Promise<void> {
    try {
      setSwarm(await access.swarmRunning());
    } catch {
      // the next check asks again
    }
  }

  return {
    get device() {
      return device;
    },
    get state() {
      return state;
    },
    get log() {
      return log.lines();
    },
    onState(listener) {
      stateListeners.add(listener);
      return () => void stateListeners.delete(listener);
    },
    onSyncError(listener) {
      errorListeners.add(listener);
      return () => void errorListeners.delete(listener);
    },
    onLowBattery(listener) {
      batteryListeners.add(listener);
      return () => void batteryListeners.delete(listener);
    },
    connect,
    async reread() {
      await setReread(true);
      return connect();
    },
    schedule,
    restore,
    diagnostic: () =>
      diagnosticReport({ at: now(), device, state, cfg: store.cfg, known: (i) => known.get(i), written, log: log.lines() }),
    start() {
      const stops = [access.listen("device-status", onDeviceStatus)];
      if (access.hasHost) {
        void checkSwarm();
        const handle = timers.setInterval(() => void checkSwarm(), SWARM_CHECK_MS);
        stops.push(() => timers.clearInterval(handle));
      }
      return () => stops.forEach((stop) => stop());
    },
    checkSwarm,
    markSent(profileIndex) {
      lastSent = profileIndex;
    },
    setAutoExe(exe) {
      if (exe === state.autoExe) return;
      update({ autoExe: exe });
      store.refresh();
    },
  };
}
