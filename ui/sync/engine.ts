import { statusEventOf, type Access } from "../access";
import type { Store } from "../model";
import { notifyAll } from "../shared/listeners";
import type { Result } from "../shared/result";
import { pageTimers, type Timers } from "../shared/timers";
import { createActiveProfile } from "./active-profile";
import { createBatteryWatch } from "./battery";
import { createConnection } from "./connection";
import { diagnosticReport } from "./diagnostic";
import { createLog } from "./log";
import { createDeviceQueue } from "./queue";
import { createRestore } from "./restore";
import { createSession } from "./session";
import type { DeviceRecord, SyncState } from "./types";
import { createWriter } from "./writer";

export { SYNC_DELAY_MS } from "./writer";
export const SWARM_CHECK_MS = 3000;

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
  /** Reading or writing the mouse, or a write is due: the window must not go yet. */
  readonly busy: boolean;
  /** The host has already made this profile index active on the mouse. */
  markSent(profileIndex: number): void;
  setAutoExe(exe: string | null): void;
}

/** Every read and write of the mouse (connection, runs, restore, profile switch) waits its turn in one queue. */
export function createSyncEngine({ store, access, timers = pageTimers, now = Date.now }: SyncDeps): SyncEngine {
  const log = createLog(now);
  const session = createSession({ store, access, timers, now, log, queue: createDeviceQueue() });
  const active = createActiveProfile(session);
  const writer = createWriter(session, active);
  const connection = createConnection(session, writer);
  const restore = createRestore(session, writer, connection.rereadNow);
  const batteryListeners = new Set<(percent: number) => void>();
  const watchBattery = createBatteryWatch((percent) => notifyAll(batteryListeners, percent));

  store.onDeviceChange(() => {
    writer.schedule();
    active.push();
  });

  function onDeviceStatus(payload: unknown): void {
    const event = statusEventOf(payload);
    if (!event) return;
    const wasConnected = session.device.connected;
    const device = { ...session.device, ...event, simulated: false };
    session.device = device;
    if (!wasConnected && device.connected) {
      void connection.connect();
      return;
    }
    if (wasConnected && !device.connected) {
      writer.cancel();
      session.update({ phase: "offline", job: null });
      store.refresh();
      return;
    }
    watchBattery(device);
    store.refresh();
  }

  async function checkSwarm(): Promise<void> {
    try {
      session.setSwarm(await access.swarmRunning());
    } catch {
      // the next check asks again
    }
  }

  const listen = <L>(listeners: Set<L>, listener: L) => {
    listeners.add(listener);
    return () => void listeners.delete(listener);
  };

  return {
    get device() {
      return session.device;
    },
    get state() {
      return session.state;
    },
    get log() {
      return log.lines();
    },
    get busy() {
      const { phase } = session.state;
      return session.queue.size > 0 || phase === "reading" || phase === "pending" || phase === "writing";
    },
    onState: (listener) => listen(session.stateListeners, listener),
    onSyncError: (listener) => listen(session.errorListeners, listener),
    onLowBattery: (listener) => listen(batteryListeners, listener),
    connect: connection.connect,
    reread: connection.reread,
    schedule: writer.schedule,
    restore,
    diagnostic: () =>
      diagnosticReport({
        at: now(), device: session.device, state: session.state, linkEpoch: session.linkEpoch, cfg: store.cfg,
        known: (i) => session.known.get(i), written: session.written.current, log: log.lines(),
      }),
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
    markSent: active.markSent,
    setAutoExe(exe) {
      if (exe === session.state.autoExe) return;
      session.update({ autoExe: exe });
      store.refresh();
    },
  };
}
