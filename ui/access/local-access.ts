import { jsonStorage, type PageEnv } from "./page";
import { DEVICE_NAME } from "./replies";
import { createSimMouse, type Sleep } from "./sim-mouse";
import type { Access } from "./types";

export const CONFIG_STORAGE_KEY = "quillspark.config.v1";
export const STATE_STORAGE_PREFIX = "quillspark.state.";
const DEFAULT_BATTERY = 60;

function batterySwitch(value: string | null): number {
  const level = value === null || value.trim() === "" ? NaN : Number(value);
  return Number.isFinite(level) ? level : DEFAULT_BATTERY;
}

function gamesSwitch(value: string | null): string[] {
  return (value ?? "").split(",").map((name) => name.trim()).filter((name) => name !== "");
}

/** The browser preview: records in local storage and a simulated mouse steered by the page address. */
export function localAccess(env: PageEnv, sleep?: Sleep): Access {
  const storage = jsonStorage(env.storage);
  const has = (name: string) => env.query.has(name);
  const mouse = createSimMouse({
    storage,
    fresh: has("mockFresh"),
    games: gamesSwitch(env.query.get("mockGame")),
    swarm: has("mockSwarm"),
    ...(sleep ? { sleep } : {}),
  });
  // mockFail: every write to the simulated mouse fails with the switch's text.
  const failure = env.query.get("mockFail");
  const write = (run: () => Promise<void>) => (failure === null ? run() : Promise.reject(failure));
  const nothing = async () => {};
  const noHost = () => Promise.reject("no host");

  return {
    hasHost: false,
    loadConfig: async () => storage.read(CONFIG_STORAGE_KEY),
    saveConfig: async (cfg) => storage.write(CONFIG_STORAGE_KEY, cfg),
    async keepConfigAside() {
      const stored = storage.read(CONFIG_STORAGE_KEY);
      if (stored === null) return null;
      const key = `${CONFIG_STORAGE_KEY}.before-repair-${Date.now()}`;
      storage.write(key, stored);
      return key;
    },
    loadState: async (key) => storage.read(STATE_STORAGE_PREFIX + key),
    saveState: async (key, value) => storage.write(STATE_STORAGE_PREFIX + key, value),
    deviceStatus: async () => ({
      connected: true,
      simulated: !has("mockReal"),
      name: DEVICE_NAME,
      via: has("mockDongle") ? "dongle" : "wired",
      battery: batterySwitch(env.query.get("mockBattery")),
      activeProfile: mouse.active(),
    }),
    readButtonTable: (profile) => mouse.readTable(profile),
    // No resident outlives the page here: every connection reads the simulated mouse.
    keptTables: async () => ({ epoch: null, tables: null }),
    readMacroSlot: (profile, key) => mouse.readSlot(profile, key),
    writeButtonTable: (profile, bytes, progress) => write(() => mouse.writeTable(profile, bytes, progress)),
    writeMacroSlot: (profile, key, bytes, progress) => write(() => mouse.writeSlot(profile, key, bytes, progress)),
    setActiveProfile: (profile) => mouse.setActive(profile),
    runningProcesses: async () => mouse.processes(),
    swarmRunning: async () => mouse.swarm(),
    // Without a host the page runs the switch itself: nothing was chosen behind its back.
    autoSwitchState: async () => null,
    setUiLang: nothing,
    setAutostart: nothing,
    listen: () => () => {},
    checkUpdate: noHost,
    installUpdate: noHost,
    openUrl: async (url) => env.openTab(url),
    win: () => {},
  };
}
