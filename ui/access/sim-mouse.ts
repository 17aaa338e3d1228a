import { fromHex, toHex } from "../formats";
import { isObject } from "../shared/is-object";
import type { JsonStorage } from "./page";
import { factoryRecord, PROFILE_COUNT, type SimRecord } from "./sim-factory";
import type { Progress, RunningProcess } from "./types";

export const SIM_STORAGE_KEY = "quillspark.mockMouse.v1";

/** Base step of the simulated timing; every wait is a multiple of it. */
export const SIM_STEP_MS = 12;
const TABLE_READ_MS = 5 * SIM_STEP_MS;
const SLOT_READ_MS = 126;
const TABLE_BLOCKS = 5;
const TABLE_BLOCK_MS = 2 * SIM_STEP_MS;
const SLOT_BLOCKS = 42;
const SLOT_BLOCK_MS = SIM_STEP_MS;
const SET_ACTIVE_MS = SIM_STEP_MS;

export type Sleep = (ms: number) => Promise<void>;

export const timerSleep: Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export interface SimOptions {
  storage: JsonStorage;
  /** Start from the factory content whatever is stored. */
  fresh: boolean;
  /** Program names reported as running, in order. */
  games: readonly string[];
  swarm: boolean;
  sleep?: Sleep;
}

/** A mouse kept in local storage: it answers like the real one, slowly, and checks nothing it is given. */
export interface SimMouse {
  readTable(profile: number): Promise<Uint8Array>;
  readSlot(profile: number, key: number): Promise<Uint8Array | null>;
  writeTable(profile: number, bytes: ArrayLike<number>, progress?: Progress): Promise<void>;
  writeSlot(profile: number, key: number, bytes: ArrayLike<number>, progress?: Progress): Promise<void>;
  setActive(profile: number): Promise<void>;
  active(): number;
  processes(): RunningProcess[];
  swarm(): boolean;
}

const isHex = (value: unknown): value is string => typeof value === "string" && fromHex(value).ok;

function isSimRecord(value: unknown): value is SimRecord {
  if (!isObject(value)) return false;
  const { active, tables, slots } = value;
  return (
    Number.isInteger(active) && (active as number) >= 0 && (active as number) < PROFILE_COUNT &&
    Array.isArray(tables) && tables.length === PROFILE_COUNT && tables.every(isHex) &&
    isObject(slots) && Object.values(slots).every(isHex)
  );
}

function bytesOfHex(hex: string): Uint8Array {
  const bytes = fromHex(hex);
  return Uint8Array.from(bytes.ok ? bytes.value : []);
}

function checkProfile(profile: number): void {
  if (!Number.isInteger(profile) || profile < 0 || profile >= PROFILE_COUNT) throw "profile out of range";
}

export function createSimMouse(options: SimOptions): SimMouse {
  const sleep = options.sleep ?? timerSleep;
  let loaded: SimRecord | undefined;

  const record = (): SimRecord => {
    if (loaded) return loaded;
    const stored = options.fresh ? null : options.storage.read(SIM_STORAGE_KEY);
    loaded = isSimRecord(stored) ? stored : factoryRecord();
    return loaded;
  };
  const save = () => options.storage.write(SIM_STORAGE_KEY, record());

  async function blocks(count: number, stepMs: number, progress: Progress | undefined): Promise<void> {
    for (let done = 1; done <= count; done++) {
      await sleep(stepMs);
      progress?.(done, count);
    }
  }

  return {
    async readTable(profile) {
      checkProfile(profile);
      await sleep(TABLE_READ_MS);
      return bytesOfHex(record().tables[profile]!);
    },
    async readSlot(profile, key) {
      checkProfile(profile);
      await sleep(SLOT_READ_MS);
      const hex = record().slots[profile + ":" + key];
      return hex === undefined ? null : bytesOfHex(hex);
    },
    async writeTable(profile, bytes, progress) {
      checkProfile(profile);
      await blocks(TABLE_BLOCKS, TABLE_BLOCK_MS, progress);
      record().tables[profile] = toHex(bytes);
      save();
    },
    async writeSlot(profile, key, bytes, progress) {
      checkProfile(profile);
      await blocks(SLOT_BLOCKS, SLOT_BLOCK_MS, progress);
      record().slots[profile + ":" + key] = toHex(bytes);
      save();
    },
    async setActive(profile) {
      checkProfile(profile);
      await sleep(SET_ACTIVE_MS);
      record().active = profile;
      save();
    },
    active: () => record().active,
    processes: () => options.games.map((exe, i) => ({ exe, startedAt: 1000 + i })),
    swarm: () => options.swarm,
  };
}
