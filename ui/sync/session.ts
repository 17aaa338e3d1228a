import type { Access } from "../access";
import type { Entry } from "../formats";
import type { Store } from "../model";
import { notifyAll } from "../shared/listeners";
import type { Timers } from "../shared/timers";
import type { SyncLog } from "./log";
import type { DeviceQueue } from "./queue";
import { WRITTEN_KEY, type WrittenRecord } from "./records";
import { initialDevice, initialState, type DeviceRecord, type SyncState } from "./types";

/** What the mouse holds, kept through the host. Changed only by device work running in the queue. */
export interface WrittenStore {
  readonly current: WrittenRecord;
  replace(record: WrittenRecord): void;
  set(key: string, hex: string): void;
  forget(key: string): void;
  save(): Promise<void>;
}

/** The engine's shared state, read and changed by its parts. */
export interface Session {
  readonly store: Store;
  readonly access: Access;
  readonly timers: Timers;
  readonly now: () => number;
  readonly log: SyncLog;
  readonly queue: DeviceQueue;
  device: DeviceRecord;
  /** The resident's link epoch when the mouse was last connected; null when unknown. */
  linkEpoch: number | null;
  readonly state: SyncState;
  /** Every update tells the state listeners; a new phase also refreshes the store. */
  update(patch: Partial<SyncState>): void;
  readonly stateListeners: Set<() => void>;
  readonly errorListeners: Set<(text: string) => void>;
  /** The mouse's entries by profile index, as last read or written and verified. */
  readonly known: Map<number, readonly Entry[]>;
  readonly written: WrittenStore;
  /** The active profile's index on the mouse. */
  activeIndex(): number;
  setSwarm(running: boolean): void;
}

export interface SessionDeps {
  store: Store;
  access: Access;
  timers: Timers;
  now: () => number;
  log: SyncLog;
  queue: DeviceQueue;
}

export function createSession(deps: SessionDeps): Session {
  const { store, access } = deps;
  let state = initialState();
  let record: WrittenRecord = {};
  const session: Session = {
    ...deps,
    device: initialDevice(),
    linkEpoch: null,
    get state() {
      return state;
    },
    update(patch) {
      const phaseChanged = patch.phase !== undefined && patch.phase !== state.phase;
      state = { ...state, ...patch };
      notifyAll(session.stateListeners);
      if (phaseChanged) store.refresh();
    },
    stateListeners: new Set(),
    errorListeners: new Set(),
    known: new Map(),
    written: {
      get current() {
        return record;
      },
      replace: (next) => void (record = next),
      set: (key, hex) => void (record[key] = hex),
      forget: (key) => void delete record[key],
      save: () => access.saveState(WRITTEN_KEY, { ...record }),
    },
    activeIndex: () => store.profile().slot - 1,
    setSwarm(running) {
      if (running === state.swarm) return;
      session.update({ swarm: running });
      store.refresh();
    },
  };
  return session;
}
