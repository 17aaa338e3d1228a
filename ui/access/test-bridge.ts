// Test support: a host bridge whose commands answer through a function and whose events
// the test emits, and local storage kept in memory.
import type { HostBridge, WindowAction } from "../bridge/types";
import type { KeyValueStorage } from "../shared/key-value-storage";

export type Args = Record<string, unknown>;

export function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage & { items: Map<string, string> } {
  const items = new Map(Object.entries(initial));
  return { items, getItem: (k) => items.get(k) ?? null, setItem: (k, v) => void items.set(k, v) };
}

export interface FakeBridge {
  /** Mutable, so a test can put another `invoke` in place. */
  bridge: HostBridge;
  /** Every command sent, with its arguments. */
  calls: Array<[string, Args]>;
  wins: WindowAction[];
  emit(event: string, payload: unknown): void;
  /** How many handlers listen to the event now. */
  listeners(event: string): number;
}

export function fakeBridge(answer: (cmd: string, args: Args) => unknown = () => null): FakeBridge {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const fake: FakeBridge = {
    calls: [],
    wins: [],
    bridge: {
      platform: "linux",
      async invoke(cmd, args = {}) {
        fake.calls.push([cmd, args]);
        return answer(cmd, args);
      },
      listen(event, handler) {
        const set = handlers.get(event) ?? new Set();
        handlers.set(event, set);
        set.add(handler);
        return () => void set.delete(handler);
      },
      win: (action) => void fake.wins.push(action),
    },
    emit: (event, payload) => [...(handlers.get(event) ?? [])].forEach((handler) => handler(payload)),
    listeners: (event) => handlers.get(event)?.size ?? 0,
  };
  return fake;
}
