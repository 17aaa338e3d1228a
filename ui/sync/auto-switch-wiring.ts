import type { Access } from "../access";
import type { Store } from "../model";
import { isObject } from "../shared/is-object";
import { pageTimers, type Timers } from "../shared/timers";
import { decide, decisionKey } from "./auto-switch";
import type { SyncEngine } from "./engine";

export const AUTO_SWITCH_MS = 2000;

export interface AutoSwitchDeps {
  store: Store;
  access: Access;
  engine: SyncEngine;
  timers?: Timers;
}

const textOf = (value: unknown): string | null => (typeof value === "string" ? value : null);
const member = (payload: unknown, name: string): unknown => (isObject(payload) ? payload[name] : undefined);

/** With a host, the host decides and switches the mouse; the UI follows its events. */
function followHost({ store, access, engine }: AutoSwitchDeps): () => void {
  // A choice made while no window ran is already saved as the active profile: only its
  // program is told.
  void access
    .autoSwitchState()
    .then((choice) => {
      if (choice && choice.profileId === store.cfg.activeProfileId) engine.setAutoExe(choice.exe);
    })
    .catch(() => {});
  /** The profile of an event, recorded as already active on the mouse. */
  const sentProfile = (payload: unknown) => {
    const profile = store.profileById(textOf(member(payload, "profileId")) ?? "");
    if (profile) engine.markSent(profile.slot - 1);
    return profile;
  };
  const stops = [
    access.listen("auto-switch", (payload) => {
      const profile = sentProfile(payload);
      if (!profile) return;
      engine.setAutoExe(textOf(member(payload, "exe")));
      if (!store.setActiveProfile(profile.id)) store.refresh();
    }),
    access.listen("tray-profile", (payload) => {
      const profile = sentProfile(payload);
      if (!profile) return;
      engine.setAutoExe(null);
      store.setActiveProfile(profile.id);
    }),
    access.listen("tray-auto", () => store.setAutoSwitch({ enabled: !store.cfg.autoSwitch.enabled })),
  ];
  return () => stops.forEach((stop) => stop());
}

/** Without a host the UI runs the rule itself, with the maker's-program check in the same loop. */
function runLoop({ store, access, engine, timers = pageTimers }: AutoSwitchDeps): () => void {
  let lastKey: string | null = null;
  let passing = false;

  async function pass(): Promise<void> {
    await engine.checkSwarm();
    if (!store.cfg.autoSwitch.enabled) {
      if (engine.state.autoExe !== null) {
        engine.setAutoExe(null);
        lastKey = null;
        store.refresh();
      }
      return;
    }
    const decision = decide(store.cfg, await access.runningProcesses());
    const key = decisionKey(decision);
    if (key === lastKey) return;
    lastKey = key;
    engine.setAutoExe(decision.exe);
    store.setActiveProfile(decision.profileId);
    store.refresh();
  }

  // A slow pass is not overtaken by the next tick.
  const tick = () => {
    if (passing) return;
    passing = true;
    pass().catch(console.error).finally(() => (passing = false));
  };
  tick();
  const handle = timers.setInterval(tick, AUTO_SWITCH_MS);
  return () => timers.clearInterval(handle);
}

/** Follows the automatic switch and the tray: the host's events, or the UI's own loop without a host. */
export function startAutoSwitch(deps: AutoSwitchDeps): () => void {
  return deps.access.hasHost ? followHost(deps) : runLoop(deps);
}
