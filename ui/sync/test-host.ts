// Test support: a host over the simulated mouse whose answers the tests steer, and a
// store with an engine wired to it.
import { vi } from "vitest";
import { createSimMouse, DEVICE_NAME, hostAccess, jsonStorage, type Access, type LinkVia } from "../access";
import { fakeBridge, memoryStorage, type Args } from "../access/test-bridge";
import { createStore, type Store } from "../model";
import { createSyncEngine, type SyncEngine } from "./engine";

export interface TestHost {
  access: Access;
  /** Every command sent, with its arguments. */
  calls: Array<[string, Args]>;
  status: { connected: boolean; via: LinkVia; battery: number | null };
  swarm: boolean;
  state: Map<string, unknown>;
  /** What load_config answers; keep_config_aside keeps it under the name `kept` gives. */
  config: unknown;
  kept: string;
  processes: Array<{ exe: string; startedAt: number }>;
  /** What auto_switch_state answers. */
  autoSwitch: unknown;
  /** What kept_tables answers. */
  keptTables: unknown;
  /** The next `times` calls of the command fail with the text. */
  fail(cmd: string, text: string, times?: number): void;
  /** The command waits until the returned function is called. */
  hold(cmd: string): () => void;
  /** Table writes are acknowledged but not kept, as a mouse that ignores them. */
  dropTableWrites: boolean;
  emit(event: string, payload: unknown): void;
  commands(name: string): Args[];
  /** The window operations asked for, in order. */
  windowActions: string[];
}

export function testHost(): TestHost {
  const mouse = createSimMouse({ storage: jsonStorage(memoryStorage()), fresh: false, games: [], swarm: false });
  const failures = new Map<string, string[]>();
  const holds = new Map<string, Promise<void>>();
  const fake = fakeBridge(async (cmd, args) => {
    await holds.get(cmd);
    const failure = failures.get(cmd)?.shift();
    if (failure !== undefined) throw failure;
    return answer(cmd, args);
  });
  const progress = (done: number, total: number) => fake.emit("hid-progress", { done, total });
  const bytes = (args: Args) => args.bytes as number[];

  const host: TestHost = {
    access: hostAccess(fake.bridge),
    calls: fake.calls,
    status: { connected: true, via: "wired", battery: 80 },
    swarm: false,
    state: new Map(),
    config: null,
    kept: "config.json.before-repair-20261215-231500",
    processes: [],
    autoSwitch: null,
    keptTables: null,
    fail: (cmd, text, times = 1) => failures.set(cmd, Array<string>(times).fill(text)),
    hold(cmd) {
      let release!: () => void;
      holds.set(cmd, new Promise((resolve) => (release = resolve)));
      return () => {
        holds.delete(cmd);
        release();
      };
    },
    dropTableWrites: false,
    emit: fake.emit,
    commands: (name) => host.calls.filter(([cmd]) => cmd === name).map(([, args]) => args),
    windowActions: fake.wins,
  };

  async function answer(cmd: string, args: Args): Promise<unknown> {
    const p = args.profile as number;
    switch (cmd) {
      case "device_status":
        return host.status.connected
          ? { connected: true, simulated: false, name: DEVICE_NAME, via: host.status.via, battery: host.status.battery }
          : { connected: false, simulated: false, name: DEVICE_NAME, via: null, battery: null };
      case "swarm_running":
        return host.swarm;
      case "running_processes":
        return host.processes;
      case "auto_switch_state":
        return host.autoSwitch;
      case "load_config":
        return structuredClone(host.config);
      case "keep_config_aside":
        return host.config === null ? null : host.kept;
      case "kept_tables":
        return host.keptTables;
      case "load_state":
        return structuredClone(host.state.get(args.key as string) ?? null);
      case "save_state":
        host.state.set(args.key as string, structuredClone(args.value));
        return null;
      case "read_button_table":
        return Array.from(await mouse.readTable(p));
      case "read_macro_slot": {
        const slot = await mouse.readSlot(p, args.key as number);
        return slot && Array.from(slot);
      }
      case "write_button_table":
        if (host.dropTableWrites) return mouse.writeTable(p, Array.from(await mouse.readTable(p)), progress);
        return mouse.writeTable(p, bytes(args), progress);
      case "write_macro_slot":
        return mouse.writeSlot(p, args.key as number, bytes(args), progress);
      case "set_active_profile":
        return mouse.setActive(p);
      default:
        return null;
    }
  }

  return host;
}

export interface Rig {
  store: Store;
  engine: SyncEngine;
}

/** A store loaded with `cfg` (normalised) and an engine on `access`; run under fake timers. */
export function rig(access: Access, cfg: unknown = null): Rig {
  const store = createStore({ saveConfig: () => {} });
  store.load(cfg);
  return { store, engine: createSyncEngine({ store, access }) };
}

/** Lets every pending wait of the simulated mouse and the engine run out. */
export const settle = (ms = 20_000) => vi.advanceTimersByTimeAsync(ms);
