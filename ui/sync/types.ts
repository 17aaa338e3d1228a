import { DEVICE_NAME, type DeviceStatus } from "../access";

/** The mouse as last reported. */
export type DeviceRecord = DeviceStatus;

export type Phase = "offline" | "reading" | "idle" | "pending" | "writing" | "blocked" | "error" | "readonly";

/** The transfer in progress: a read, or the write of a table or a macro slot. */
export interface SyncJob {
  kind: "read" | "table" | "macro";
  /** Profile index 0 to 4. */
  profile: number;
  /** Macro slot, for macro writes and macro-slot reads. */
  key?: number;
}

export interface SyncState {
  phase: Phase;
  /** No status has answered yet since the page started: offline means not known yet. */
  looking: boolean;
  job: SyncJob | null;
  /** Progress of the current transfer, in blocks. */
  done: number;
  total: number;
  /** Writes left, the current one included; while writing is off, the writes waiting. */
  queue: number;
  /** Slots, over all profiles, that keep the mouse's own entry. */
  kept: number;
  error: string | null;
  /** The maker's own program is running. */
  swarm: boolean;
  /** The program behind the automatic switch's current choice. */
  autoExe: string | null;
}

export function initialDevice(): DeviceRecord {
  return { connected: false, simulated: true, name: DEVICE_NAME, via: null, battery: null };
}

export function initialState(): SyncState {
  return { phase: "offline", looking: true, job: null, done: 0, total: 0, queue: 0, kept: 0, error: null, swarm: false, autoExe: null };
}
