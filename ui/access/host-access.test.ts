import { describe, expect, it } from "vitest";
import { hostAccess } from "./host-access";
import { statusEventOf } from "./replies";
import { fakeBridge } from "./test-bridge";
import type { Access } from "./types";

describe("host access", () => {
  it.each([
    ["saveConfig", (a: Access) => a.saveConfig({ x: 1 }), "save_config", { cfg: { x: 1 } }],
    ["loadState", (a: Access) => a.loadState("written"), "load_state", { key: "written" }],
    ["saveState", (a: Access) => a.saveState("written", { "t:0": "07" }), "save_state", { key: "written", value: { "t:0": "07" } }],
    ["readMacroSlot", (a: Access) => a.readMacroSlot(1, 15), "read_macro_slot", { profile: 1, key: 15 }],
    ["writeButtonTable", (a: Access) => a.writeButtonTable(2, Uint8Array.of(7, 125)), "write_button_table", { profile: 2, bytes: [7, 125] }],
    ["writeMacroSlot", (a: Access) => a.writeMacroSlot(0, 24, [8, 19]), "write_macro_slot", { profile: 0, key: 24, bytes: [8, 19] }],
    ["setActiveProfile", (a: Access) => a.setActiveProfile(3), "set_active_profile", { profile: 3 }],
    ["setUiLang", (a: Access) => a.setUiLang("fr"), "set_ui_lang", { lang: "fr" }],
    ["setAutostart", (a: Access) => a.setAutostart(false), "set_autostart", { enabled: false }],
    ["installUpdate", (a: Access) => a.installUpdate("https://u/x.deb"), "install_update", { url: "https://u/x.deb" }],
    ["openUrl", (a: Access) => a.openUrl("https://site/"), "open_url", { url: "https://site/" }],
  ])("%s calls %s with its arguments, records as plain arrays", async (_, op, cmd, args) => {
    const host = fakeBridge();
    await op(hostAccess(host.bridge));
    expect(host.calls).toEqual([[cmd, args]]);
  });

  it("turns byte replies into byte arrays and an empty slot into null", async () => {
    const host = fakeBridge((cmd) => (cmd === "read_button_table" ? [7, 125, 0] : null));
    const access = hostAccess(host.bridge);
    expect(await access.readButtonTable(0)).toEqual(Uint8Array.of(7, 125, 0));
    expect(await access.readMacroSlot(0, 15)).toBeNull();
  });

  it.each([["not an array", { a: 1 }], ["a value above 255", [7, 256]], ["a fraction", [7, 1.5]]])(
    "refuses a byte reply that is %s", async (_, reply) => {
      const access = hostAccess(fakeBridge(() => reply).bridge);
      await expect(access.readButtonTable(0)).rejects.toBe("unexpected reply: not a byte record");
    },
  );

  it("reads the status, processes, Swarm flag, stored records and update offer", async () => {
    const replies: Record<string, unknown> = {
      device_status: { connected: true, simulated: false, name: "KONE XP Air", via: "dongle", battery: 57 },
      running_processes: [{ exe: "game.exe", startedAt: 5 }, { exe: 3 }],
      swarm_running: true,
      load_config: null,
      load_state: { a: 1 },
      check_update: { version: "0.2.0", msi: "https://u/q.deb", notes: 7, current: "0.1.2" },
    };
    const access = hostAccess(fakeBridge((cmd) => replies[cmd]).bridge);
    expect(await access.deviceStatus()).toEqual({ connected: true, simulated: false, name: "KONE XP Air", via: "dongle", battery: 57 });
    expect(await access.runningProcesses()).toEqual([{ exe: "game.exe", startedAt: 5 }]);
    expect(await access.swarmRunning()).toBe(true);
    expect(await access.loadConfig()).toBeNull();
    expect(await access.loadState("x")).toEqual({ a: 1 });
    expect(await access.checkUpdate()).toEqual({ version: "0.2.0", packageUrl: "https://u/q.deb", notes: "", released: "", current: "0.1.2" });
    expect(access.hasHost).toBe(true);
  });

  it("reads a status without a mouse as not connected", async () => {
    const access = hostAccess(fakeBridge(() => ({ connected: false, simulated: false, name: "KONE XP Air", via: null, battery: null })).bridge);
    expect(await access.deviceStatus()).toEqual({ connected: false, simulated: false, name: "KONE XP Air", via: null, battery: null });
  });

  it.each([
    [{ connected: true, via: "dongle", battery: 14 }, { connected: true, via: "dongle", battery: 14 }],
    [{ connected: false }, { connected: false }],
    [{ connected: true, via: "usb", battery: "low" }, { connected: true, via: null, battery: null }],
    [{ connected: "yes" }, null],
    [[true], null],
    [null, null],
  ])("reads the device-status event %j as %j", (payload, expected) => {
    expect(statusEventOf(payload)).toEqual(expected);
  });

  it("passes the host's error text through unchanged", async () => {
    const host = fakeBridge();
    host.bridge.invoke = () => Promise.reject("KONE XP Air not found");
    await expect(hostAccess(host.bridge).setActiveProfile(0)).rejects.toBe("KONE XP Air not found");
  });

  describe("write progress", () => {
    it("listens before sending, forwards each block and stops listening at the reply", async () => {
      let release!: () => void;
      const host = fakeBridge(() => new Promise<void>((resolve) => (release = resolve)));
      const seen: Array<[number, number]> = [];
      const writing = hostAccess(host.bridge).writeButtonTable(0, [7], (done, total) => seen.push([done, total]));
      expect(host.listeners("hid-progress")).toBe(1);
      for (let done = 1; done <= 5; done++) host.emit("hid-progress", { done, total: 5 });
      host.emit("hid-progress", { nonsense: true });
      release();
      await writing;
      expect(seen).toEqual([[1, 5], [2, 5], [3, 5], [4, 5], [5, 5]]);
      expect(host.listeners("hid-progress")).toBe(0);
    });

    it("stops listening after a failed write too", async () => {
      const host = fakeBridge();
      host.bridge.invoke = () => Promise.reject("no ACK from the mouse");
      await expect(hostAccess(host.bridge).writeMacroSlot(0, 15, [8], () => {})).rejects.toBe("no ACK from the mouse");
      expect(host.listeners("hid-progress")).toBe(0);
    });
  });

  it.each([
    ["minimize", "minimize"],
    ["toggleMaximize", "toggleMaximize"],
    ["startDragging", "startDragging"],
    ["close", "close"],
    ["anything", "close"],
  ])("win(%s) asks the shell to %s", (action, expected) => {
    const host = fakeBridge();
    hostAccess(host.bridge).win(action as "close");
    expect(host.wins).toEqual([expected]);
  });
});
