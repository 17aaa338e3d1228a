import { describe, expect, it, vi } from "vitest";
import { fromHex, parseButtonTable, decodeMacroStruct, toHex } from "../formats";
import { localAccess } from "./local-access";
import type { KeyValueStorage } from "../shared/key-value-storage";
import type { PageEnv } from "./page";
import { SIM_STORAGE_KEY } from "./sim-mouse";
import { memoryStorage } from "./test-bridge";

const brokenStorage: KeyValueStorage = {
  getItem: () => { throw new Error("denied"); },
  setItem: () => { throw new Error("quota"); },
};

function page(query = "", storage: KeyValueStorage | null = memoryStorage()): PageEnv & { opened: string[] } {
  const opened: string[] = [];
  return { storage, query: new URLSearchParams(query), openTab: (url) => void opened.push(url), opened };
}

/** Sleeps recorded, not waited. */
function recordingSleep() {
  const slept: number[] = [];
  return { slept, sleep: async (ms: number) => void slept.push(ms) };
}

const hex = (bytes: ArrayLike<number>) => toHex(bytes);
const entries = (table: ArrayLike<number>) => parseButtonTable(table).entries.map((e) => hex(e));

describe("local access: records", () => {
  it("keeps the configuration and state records in local storage", async () => {
    const storage = memoryStorage();
    const access = localAccess(page("", storage));
    expect(await access.loadConfig()).toBeNull();
    await access.saveConfig({ schemaVersion: 1 });
    await access.saveState("written", { "t:0": "07" });
    expect(storage.items.get("quillspark.config.v1")).toBe('{"schemaVersion":1}');
    expect(await access.loadState("written")).toEqual({ "t:0": "07" });
    expect(await access.loadState("mouseBackup")).toBeNull();
  });

  it("keeps the stored configuration aside under a key of its own before a repaired one replaces it", async () => {
    const storage = memoryStorage();
    const access = localAccess(page("", storage));
    expect(await access.keepConfigAside()).toBeNull();
    await access.saveConfig({ profiles: {} });
    const key = await access.keepConfigAside();
    expect(key).toMatch(/^quillspark\.config\.v1\.before-repair-\d+$/);
    await access.saveConfig({ profiles: [] });
    expect(storage.items.get(key!)).toBe('{"profiles":{}}');
  });

  it.each([["unreadable JSON", memoryStorage({ "quillspark.config.v1": "{oops" })], ["a failing storage", brokenStorage], ["no storage", null]])(
    "reads nothing and writes without failing with %s", async (_, storage) => {
      const access = localAccess(page("", storage));
      expect(await access.loadConfig()).toBeNull();
      await expect(access.saveConfig({})).resolves.toBeUndefined();
      await expect(access.writeButtonTable(0, [7], undefined)).resolves.toBeUndefined();
    },
  );
});

describe("local access: switches", () => {
  it.each([
    ["", { simulated: true, via: "wired", battery: 60 }],
    ["?mockReal&mockDongle&mockBattery=12", { simulated: false, via: "dongle", battery: 12 }],
    ["?mockBattery=abc", { simulated: true, via: "wired", battery: 60 }],
  ])("device status with %j", async (query, expected) => {
    const access = localAccess(page(query));
    expect(await access.deviceStatus()).toEqual({ connected: true, name: "KONE XP Air", activeProfile: 0, ...expected });
  });

  it("reports mockGame's programs with later starts for later names, and mockSwarm", async () => {
    const access = localAccess(page("?mockGame=a.exe, Game.EXE,&mockSwarm"));
    expect(await access.runningProcesses()).toEqual([{ exe: "a.exe", startedAt: 1000 }, { exe: "Game.EXE", startedAt: 1001 }]);
    expect(await access.swarmRunning()).toBe(true);
    expect(await localAccess(page()).runningProcesses()).toEqual([]);
    expect(await localAccess(page()).swarmRunning()).toBe(false);
  });

  it("fails every write with mockFail's text and leaves the mouse as it was", async () => {
    const storage = memoryStorage();
    const access = localAccess(page("?mockFail=cable pulled", storage), recordingSleep().sleep);
    await expect(access.writeButtonTable(0, [7])).rejects.toBe("cable pulled");
    await expect(access.writeMacroSlot(0, 15, [7])).rejects.toBe("cable pulled");
    expect(storage.items.has(SIM_STORAGE_KEY)).toBe(false);
  });

  it("opens links in a new tab; host-only operations are inert or refused", async () => {
    const env = page();
    const access = localAccess(env);
    await access.openUrl("https://dervel.example/");
    expect(env.opened).toEqual(["https://dervel.example/"]);
    expect(access.hasHost).toBe(false);
    const handler = vi.fn();
    access.listen("device-status", handler)();
    await expect(access.setUiLang("fr")).resolves.toBeUndefined();
    await expect(access.checkUpdate()).rejects.toBe("no host");
  });
});

describe("simulated mouse", () => {
  it("holds the factory tables", async () => {
    const access = localAccess(page(), recordingSleep().sleep);
    const p0 = entries(await access.readButtonTable(0));
    const p1 = entries(await access.readButtonTable(1));
    const expected0: Record<number, string> = {
      0: "00 00 01 01", 1: "00 00 02 01", 2: "00 00 03 01", 3: "00 00 09 01", 4: "00 00 0a 01", 5: "00 1e 00 06",
      6: "00 20 00 06", 7: "00 00 01 02", 8: "00 46 00 06", 9: "00 1d 00 06", 10: "00 06 00 06", 11: "00 00 07 01",
      12: "00 00 08 01", 13: "00 00 01 0a", 14: "00 4c 00 06", 15: "00 01 01 07", 16: "00 01 01 07", 24: "00 01 00 07",
    };
    p0.forEach((entry, i) => expect(entry, `entry ${i}`).toBe(expected0[i] ?? "00 00 00 00"));
    p1.forEach((entry, i) => expect(entry, `entry ${i}`).toBe([9, 10, 14, 15, 16, 24].includes(i) ? "00 00 00 00" : expected0[i] ?? "00 00 00 00"));
    expect(parseButtonTable(await access.readButtonTable(4))).toMatchObject({ profileIndex: 4, checksumOk: true });
  });

  it.each([
    [15, "FireLeftClick", 0, "01 f0 9e f0"],
    [16, "FireRightClick", 0, "01 f1 eb f1"],
    [24, "Coup a Coup", 1, "01 f0 bc f0"],
  ])("holds macro slot %i: %s", async (slot, name, repeat, stream) => {
    const struct = await localAccess(page(), recordingSleep().sleep).readMacroSlot(0, slot);
    const decoded = decodeMacroStruct(struct!);
    expect(decoded).toMatchObject({ profileIndex: 0, slot, group: "MY MACROS", name, repeatCount: repeat });
    expect(hex(struct!.slice(81, 85))).toBe(stream);
  });

  it("answers an empty slot with null", async () => {
    expect(await localAccess(page(), recordingSleep().sleep).readMacroSlot(1, 15)).toBeNull();
  });

  it("takes the simulated time: 60, 126, 5 × 24, 42 × 12 and 12 ms", async () => {
    const { slept, sleep } = recordingSleep();
    const access = localAccess(page(), sleep);
    const seen: string[] = [];
    await access.readButtonTable(0);
    await access.readMacroSlot(0, 15);
    await access.writeButtonTable(0, [1, 2], (d, t) => seen.push(`${d}/${t}`));
    await access.writeMacroSlot(0, 3, [4], (d, t) => seen.push(`${d}/${t}`));
    await access.setActiveProfile(2);
    expect(slept).toEqual([60, 126, ...Array(5).fill(24), ...Array(42).fill(12), 12]);
    expect(seen.slice(0, 5)).toEqual(["1/5", "2/5", "3/5", "4/5", "5/5"]);
    expect(seen.slice(5)).toEqual(Array.from({ length: 42 }, (_, i) => `${i + 1}/42`));
  });

  it("runs on the page's timers by default", async () => {
    vi.useFakeTimers();
    try {
      let read = false;
      void localAccess(page()).readButtonTable(0).then(() => (read = true));
      await vi.advanceTimersByTimeAsync(59);
      expect(read).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(read).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });

  it("stores every write and the active profile, accepting any bytes", async () => {
    const storage = memoryStorage();
    const sleep = recordingSleep().sleep;
    const access = localAccess(page("", storage), sleep);
    await access.writeButtonTable(1, [0xde, 0xad], undefined);
    await access.writeMacroSlot(3, 20, [1], undefined);
    await access.setActiveProfile(4);
    const again = localAccess(page("", storage), sleep);
    expect(hex(await again.readButtonTable(1))).toBe("de ad");
    expect(hex((await again.readMacroSlot(3, 20))!)).toBe("01");
    expect((await again.deviceStatus()).activeProfile).toBe(4);
    const stored = JSON.parse(storage.items.get(SIM_STORAGE_KEY)!);
    expect(stored).toMatchObject({ active: 4, slots: { "3:20": "01" } });
    expect(stored.tables[1]).toBe("de ad");
  });

  it("refuses a profile out of range", async () => {
    const access = localAccess(page(), recordingSleep().sleep);
    await expect(access.setActiveProfile(5)).rejects.toBe("profile out of range");
    await expect(access.readButtonTable(-1)).rejects.toBe("profile out of range");
  });

  it("starts from the factory when the stored mouse is unreadable", async () => {
    const storage = memoryStorage({ [SIM_STORAGE_KEY]: JSON.stringify({ active: 9, tables: [], slots: {} }) });
    const table = await localAccess(page("", storage), recordingSleep().sleep).readButtonTable(0);
    expect(parseButtonTable(table).checksumOk).toBe(true);
  });

  it("mockFresh ignores the stored mouse but leaves it until the next write", async () => {
    const sleep = recordingSleep().sleep;
    const storage = memoryStorage();
    await localAccess(page("", storage), sleep).writeButtonTable(0, [0xaa], undefined);
    const stored = storage.items.get(SIM_STORAGE_KEY);
    const fresh = localAccess(page("?mockFresh", storage), sleep);
    expect(parseButtonTable(await fresh.readButtonTable(0)).checksumOk).toBe(true);
    expect(storage.items.get(SIM_STORAGE_KEY)).toBe(stored);
    await fresh.setActiveProfile(1);
    expect(JSON.parse(storage.items.get(SIM_STORAGE_KEY)!).tables[0]).not.toBe("aa");
    expect(fromHex(JSON.parse(storage.items.get(SIM_STORAGE_KEY)!).tables[0]).ok).toBe(true);
  });
});
