// Test support: the window document's skeleton in the test page, and a shell context
// over a real store with a sync engine whose device and state the tests set.
import { readFileSync } from "node:fs";
import type { Access } from "../access";
import { createStore, type Store } from "../model";
import { initialDevice, initialState, type DeviceRecord, type SyncEngine, type SyncState } from "../sync";
import { Updater } from "../update";
import type { ShellContext } from "../views/shell-context";

// Tests run from the repository root.
const page = readFileSync("ui/index.html", "utf8");

/** Puts the window document's body into the test page. */
export function mountSkeleton(): void {
  document.body.innerHTML = /<body>([\s\S]*)<\/body>/.exec(page)![1]!;
}

export interface FakeSync {
  device: DeviceRecord;
  state: SyncState;
  rereads: number;
}

export function fakeSync(): FakeSync & SyncEngine {
  const fake = {
    device: { ...initialDevice(), connected: true, simulated: false, via: "wired" as const, battery: 80 },
    state: { ...initialState(), phase: "idle" as const },
    rereads: 0,
    onState: () => () => {},
    reread: async () => void fake.rereads++,
  };
  return fake as unknown as FakeSync & SyncEngine;
}

export interface TestContext extends ShellContext {
  readonly store: Store;
  readonly sync: FakeSync & SyncEngine;
  readonly opened: string[];
  readonly windowActions: string[];
}

export function testContext(cfg: unknown = null): TestContext {
  const store = createStore({ saveConfig: () => {} });
  store.load(cfg);
  const opened: string[] = [];
  const windowActions: string[] = [];
  const access = {
    hasHost: false,
    openUrl: async (url: string) => void opened.push(url),
    win: (action: string) => void windowActions.push(action),
    checkUpdate: () => Promise.reject("no host"),
    installUpdate: () => Promise.reject("no host"),
  } as unknown as Access;
  return { store, sync: fakeSync(), access, updater: new Updater(access), opened, windowActions };
}
