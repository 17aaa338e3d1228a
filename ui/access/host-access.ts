import type { HostBridge } from "../bridge/types";
import { autoSwitchChoiceOf, bytesOf, deviceStatusOf, keptTablesOf, processesOf, progressOf, updateOfferOf } from "./replies";
import type { Access, Progress } from "./types";

/** Every operation through the host's command of the same meaning. */
export function hostAccess(bridge: HostBridge): Access {
  const call = async (cmd: string, args?: Record<string, unknown>): Promise<void> => {
    await bridge.invoke(cmd, args);
  };

  // Progress events of a write arrive before its reply; the subscription lives exactly as
  // long as the command, whichever way it ends.
  async function write(cmd: string, args: Record<string, unknown>, progress: Progress | undefined): Promise<void> {
    const unlisten = bridge.listen("hid-progress", (payload) => {
      const step = progressOf(payload);
      if (step) progress?.(step.done, step.total);
    });
    try {
      await bridge.invoke(cmd, args);
    } finally {
      unlisten();
    }
  }

  return {
    hasHost: true,
    loadConfig: async () => (await bridge.invoke("load_config")) ?? null,
    saveConfig: (cfg) => call("save_config", { cfg }),
    async keepConfigAside() {
      const kept = await bridge.invoke("keep_config_aside");
      return typeof kept === "string" ? kept : null;
    },
    loadState: async (key) => (await bridge.invoke("load_state", { key })) ?? null,
    saveState: (key, value) => call("save_state", { key, value }),
    deviceStatus: async () => deviceStatusOf(await bridge.invoke("device_status")),
    readButtonTable: async (profile) => bytesOf(await bridge.invoke("read_button_table", { profile })),
    // A host that cannot answer has nothing to offer: the mouse is read as before.
    keptTables: async () => keptTablesOf(await bridge.invoke("kept_tables").catch(() => null)),
    async readMacroSlot(profile, key) {
      const reply = await bridge.invoke("read_macro_slot", { profile, key });
      return reply === null || reply === undefined ? null : bytesOf(reply);
    },
    writeButtonTable: (profile, bytes, progress) =>
      write("write_button_table", { profile, bytes: Array.from(bytes) }, progress),
    writeMacroSlot: (profile, key, bytes, progress) =>
      write("write_macro_slot", { profile, key, bytes: Array.from(bytes) }, progress),
    setActiveProfile: (profile) => call("set_active_profile", { profile }),
    runningProcesses: async () => processesOf(await bridge.invoke("running_processes")),
    swarmRunning: async () => (await bridge.invoke("swarm_running")) === true,
    autoSwitchState: async () => autoSwitchChoiceOf(await bridge.invoke("auto_switch_state")),
    setUiLang: (lang) => call("set_ui_lang", { lang }),
    setAutostart: (enabled) => call("set_autostart", { enabled }),
    listen: (event, handler) => bridge.listen(event, handler),
    checkUpdate: async () => updateOfferOf(await bridge.invoke("check_update")),
    installUpdate: (url) => call("install_update", { url }),
    openUrl: (url) => call("open_url", { url }),
    win(action) {
      // Dragging is a shell operation of its own; every other unknown value closes.
      bridge.win(action === "minimize" || action === "toggleMaximize" || action === "startDragging" ? action : "close");
    },
  };
}
