import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { factoryRecord, localAccess, type PageEnv } from "../access";
import { fromHex, parseButtonTable, toHex } from "../formats";
import { defaultConfig, macroFromTemplate, type Config } from "../model";
import { startAutoSwitch } from "./auto-switch-wiring";
import { memoryStorage } from "../access/test-bridge";
import { rig, settle, testHost, type TestHost } from "./test-host";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(Date.UTC(2025, 0, 2, 3, 4, 5, 6));
});
afterEach(() => vi.useRealTimers());

const page = (query = "", storage = memoryStorage()): PageEnv => ({ storage, query: new URLSearchParams(query), openTab: () => {} });

/** A configuration already imported, so connecting only reads. */
function imported(patch: Partial<Config> = {}): Config {
  return { ...defaultConfig(), importedFromDevice: true, ...patch };
}

/** Connected, imported and idle against a fresh host. */
async function started(cfg: unknown = null, host = testHost()) {
  const r = { host, ...rig(host.access, cfg) };
  r.engine.start();
  void r.engine.connect();
  await settle();
  return r;
}

/** The mouse's entries of a profile, read while the simulated time runs. */
async function entriesOf(host: TestHost, profile: number) {
  const reading = host.access.readButtonTable(profile);
  await settle(100);
  return parseButtonTable(await reading).entries.map((e) => toHex(e));
}

const writes = (host: TestHost) =>
  host.calls.filter(([cmd]) => cmd.startsWith("write_")).map(([cmd, a]) => (cmd === "write_macro_slot" ? `m${a.profile}:${a.key}` : `t${a.profile}`));

describe("first start without a host", () => {
  it("imports the simulated mouse, keeps entry 7 raw, backs up, and ends idle with nothing to write", async () => {
    const storage = memoryStorage();
    const { store, engine } = rig(localAccess(page("", storage)));
    const jobs = new Set<string>();
    engine.onState(() => engine.state.job && jobs.add(`${engine.state.job.kind} ${engine.state.job.profile}:${engine.state.job.key ?? "-"}`));
    void engine.connect();
    await settle();
    expect([...jobs]).toEqual(["read 0:-", "read 1:-", "read 2:-", "read 3:-", "read 4:-", "read 0:15", "read 0:16", "read 0:24"]);
    expect(store.cfg.macros.map((m) => m.name)).toEqual(["FireLeftClick", "FireRightClick", "Coup a Coup"]);
    expect(store.cfg.profiles[0]!.bindings.behindWheel.primary).toEqual({ kind: "raw", bytes: [0, 0, 1, 2] });
    const backup = JSON.parse(storage.items.get("quillspark.state.mouseBackup")!);
    expect(backup.tables).toHaveLength(5);
    expect(Object.keys(backup.slots)).toEqual(["0:15", "0:16", "0:24"]);
    expect(backup.date).toMatch(/^2025-01-02T03:04:0\d\.\d{3}Z$/);
    expect(engine.state).toMatchObject({ phase: "idle", queue: 0, job: null, error: null });
    expect(engine.log.at(0)).toBe('03:04:05.006  connexion : {"connected":true,"simulated":true,"name":"KONE XP Air","via":"wired","battery":60,"activeProfile":0} swarm=false');
    expect(engine.log.filter((line) => / {2}table P\d lue \(checksum OK\)$/.test(line))).toHaveLength(5);
    expect(engine.log.some((line) => line.includes("écriture"))).toBe(false);
  });

  it("never warns of a low battery, whatever mockBattery says", async () => {
    const { engine } = rig(localAccess(page("?mockDongle&mockBattery=5")));
    const warn = vi.fn();
    engine.onLowBattery(warn);
    engine.start();
    void engine.connect();
    await settle();
    expect(warn).not.toHaveBeenCalled();
  });
});

describe("connecting", () => {
  it("stops offline without a mouse", async () => {
    const host = testHost();
    host.status.connected = false;
    const { engine } = await started(null, host);
    expect(engine.state.phase).toBe("offline");
    expect(host.commands("read_button_table")).toEqual([]);
  });

  it("shows each read as a job and ends in error on a read failure, without saving the written record", async () => {
    const host = testHost();
    host.fail("read_button_table", "no ACK from the mouse");
    const { engine } = await started(imported(), host);
    expect(engine.state).toMatchObject({ phase: "error", error: "no ACK from the mouse", job: null });
    expect(host.state.has("written")).toBe(false);
  });

  describe("the tables the resident kept", () => {
    /** The factory tables, with profile 2's first entry changed so that taking them shows. */
    const keptTables = () =>
      factoryRecord().tables.map((hex, profile) => {
        const bytes = fromHex(hex);
        if (!bytes.ok) throw bytes.error;
        if (profile === 2) bytes.value[4] = 0x02;
        return bytes.value;
      });

    it("are taken instead of reading the mouse while their link epoch holds, and said so", async () => {
      const host = testHost();
      host.keptTables = { epoch: 3, tables: keptTables() };
      const r = { host, ...rig(host.access, imported()) };
      const { engine } = r;
      const phases: string[] = [];
      engine.onState(() => phases.push(engine.state.looking ? "looking" : engine.state.phase));
      engine.start();
      void engine.connect();
      await settle();
      // Never "Mouse not found" on the way: the mouse was there all along.
      expect(phases).not.toContain("offline");
      expect(phases).toContain("reading");
      expect(host.commands("read_button_table")).toEqual([]);
      // The configuration differs from the mouse; writing being off, the writes wait.
      expect(engine.state).toMatchObject({ phase: "readonly", job: null, error: null });
      expect(engine.log.filter((l) => l.includes("tables reprises du résident (époque 3)"))).toHaveLength(1);
      expect(engine.log.some((l) => / {2}table P\d lue/.test(l))).toBe(false);
      expect((host.state.get("written") as Record<string, string>)["t:2"]).toBe(toHex(keptTables()[2]!));
      expect(engine.diagnostic().split("\n")[2]).toMatch(/ linkEpoch=3$/);
    });

    it("are not taken on a re-read asked for, nor when the resident has none or answers oddly", async () => {
      const cases: Array<{ what: string; kept: unknown; reread?: boolean; epoch: string }> = [
        { what: "none kept under the epoch", kept: { epoch: 4, tables: null }, epoch: "4" },
        { what: "four tables", kept: { epoch: 4, tables: keptTables().slice(0, 4) }, epoch: "4" },
        { what: "a short table", kept: { epoch: 4, tables: keptTables().map((t, i) => (i === 1 ? t.slice(1) : t)) }, epoch: "4" },
        { what: "no epoch", kept: { tables: keptTables() }, epoch: "-" },
        { what: "an older host", kept: null, epoch: "-" },
        { what: "a re-read", kept: { epoch: 5, tables: keptTables() }, reread: true, epoch: "-" },
      ];
      for (const c of cases) {
        const host = testHost();
        host.keptTables = c.kept;
        const { engine } = rig(host.access, imported());
        void (c.reread ? engine.reread() : engine.connect());
        await settle();
        expect(host.commands("read_button_table"), c.what).toHaveLength(5);
        expect(engine.log.some((l) => l.includes("reprises du résident")), c.what).toBe(false);
        expect(engine.diagnostic().split("\n")[2], c.what).toMatch(new RegExp(` linkEpoch=${c.epoch}$`));
      }
    });
  });

  it("counts a failed Swarm check as not running and goes on", async () => {
    const host = testHost();
    host.fail("swarm_running", "cannot list processes", 2); // the first check, then the connection's
    const { engine } = await started(imported(), host);
    expect(engine.state).toMatchObject({ swarm: false, error: null });
    expect(host.commands("read_button_table")).toHaveLength(5);
    expect(engine.log.some((l) => l.includes("swarm : vérification impossible (cannot list processes)"))).toBe(true);
  });

  it("makes the backup on the first connection only", async () => {
    const host = testHost();
    const { engine } = await started(null, host);
    const first = host.state.get("mouseBackup");
    vi.setSystemTime(Date.UTC(2026, 0, 1));
    void engine.reread();
    await settle();
    expect(host.state.get("mouseBackup")).toEqual(first);
    expect(host.commands("save_state").filter((a) => a.key === "mouseBackup")).toHaveLength(1);
  });

  it("marks a backup taken after the host kept an unreadable state file aside", async () => {
    const host = testHost();
    host.state.set("stateKeptAside", { keptAs: "state.json.unreadable-20250102-030405" });
    await started(null, host);
    expect(host.state.get("mouseBackup")).toMatchObject({ afterLoss: { keptAs: "state.json.unreadable-20250102-030405" } });
    const plain = testHost();
    await started(null, plain);
    expect(plain.state.get("mouseBackup")).not.toHaveProperty("afterLoss");
  });

  it("does not push the active profile; the next device change does", async () => {
    const cfg = imported();
    cfg.activeProfileId = cfg.profiles[2]!.id;
    const { host, store } = await started(cfg);
    expect(host.commands("set_active_profile")).toEqual([]);
    store.renameProfile(cfg.profiles[0]!.id, "Work");
    store.setStartAtLogin(false);
    expect(host.commands("set_active_profile")).toEqual([]);
    store.setDeviceWrites(false);
    expect(host.commands("set_active_profile")).toEqual([{ profile: 2 }]);
  });
});

describe("writes off", () => {
  it("a rename schedules nothing; an encodable function waits as one write", async () => {
    const { store, engine } = await started();
    store.renameProfile(store.cfg.profiles[0]!.id, "Work");
    expect(engine.state.phase).toBe("idle");
    await settle();
    expect(engine.state.phase).toBe("idle");
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    expect(engine.state.phase).toBe("pending");
    await settle();
    expect(engine.state).toMatchObject({ phase: "readonly", queue: 1, job: null });
    expect(engine.log.at(-1)).toMatch(/ {2}écriture coupée : 1 écriture\(s\) en attente$/);
  });

  it("two changes 500 ms apart give one run 1200 ms after the second", async () => {
    const { store, engine } = await started();
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await vi.advanceTimersByTimeAsync(500);
    store.setAction("right", "primary", { kind: "fn", id: "mouse.middle" });
    await vi.advanceTimersByTimeAsync(1199);
    expect(engine.state.phase).toBe("pending");
    await vi.advanceTimersByTimeAsync(1);
    expect(engine.state).toMatchObject({ phase: "readonly", queue: 1 });
    expect(engine.log.filter((l) => l.includes("écriture coupée"))).toHaveLength(1);
  });
});

describe("writes on", () => {
  it("writes a macro bound in two profiles as two macro jobs before any table job", async () => {
    const { host, store } = await started(null);
    const macro = macroFromTemplate("double");
    store.addMacro(macro);
    store.mutate((c) => {
      for (const p of c.profiles.slice(0, 2)) p.bindings.sideFrontDown.primary = { kind: "macro", macroId: macro.id };
      c.deviceWrites = true;
    });
    await settle();
    host.calls.length = 0;
    store.updateMacro(macro.id, { playback: { mode: "hold", count: 1, gapMs: 0 } });
    await settle();
    expect(writes(host)).toEqual(["m0:9", "m1:9", "t0", "t1"]);
  });

  it("reports each job's progress and verifies every table", async () => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    host.calls.length = 0;
    const seen: string[] = [];
    engine.onState(() => seen.push(`${engine.state.phase} ${engine.state.job?.kind}${engine.state.job?.profile} ${engine.state.done}/${engine.state.total} q${engine.state.queue}`));
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await settle();
    expect(seen).toContain("writing table0 0/5 q1");
    expect(seen).toContain("writing table0 5/5 q1");
    expect(host.calls.map(([cmd]) => cmd).filter((cmd) => cmd !== "swarm_running")).toEqual(["write_button_table", "read_button_table", "set_active_profile", "save_state"]);
    expect(engine.log.slice(-2).map((l) => l.slice(14))).toEqual(["table P1 écrite et relue OK", "profil 1 resélectionné (rechargement)"]);
    expect(engine.state).toMatchObject({ phase: "idle", queue: 0, job: null });
  });

  it("a change during a write lets it finish, then rebuilds the jobs once", async () => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    host.calls.length = 0;
    const release = host.hold("write_button_table");
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await vi.advanceTimersByTimeAsync(1200);
    expect(engine.state.phase).toBe("writing");
    store.setAction("right", "primary", { kind: "fn", id: "mouse.middle" });
    await vi.advanceTimersByTimeAsync(1200);
    release();
    await settle();
    expect(writes(host)).toEqual(["t0", "t0"]);
    const table = await entriesOf(host, 0);
    expect([table[1], table[2]]).toEqual(["00 00 03 01", "00 00 02 01"]);
    expect(engine.state.phase).toBe("idle");
  });

  it.each([
    ["writes after its reads", true, [...Array<string>(5).fill("read_button_table"), "write_button_table", "read_button_table"], "idle"],
    ["writes nothing when it finds the mouse gone", false, [], "offline"],
  ])("a run falling due while a connection runs waits for it, then %s", async (_, connected, mouseWork, phase) => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    host.calls.length = 0;
    const release = host.hold("device_status");
    void engine.connect();
    await vi.advanceTimersByTimeAsync(0);
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await vi.advanceTimersByTimeAsync(1200);
    expect(writes(host)).toEqual([]);
    host.status.connected = connected;
    release();
    await settle();
    expect(host.calls.map(([cmd]) => cmd).filter((cmd) => /^(read|write)_/.test(cmd))).toEqual(mouseWork);
    expect(engine.state).toMatchObject({ phase, error: null });
  });

  it("a profile with wheel.up before the tables were read ends blocked, then writes the mouse's own entry", async () => {
    const host = testHost();
    host.fail("read_button_table", "no ACK from the mouse");
    const { store, engine } = await started(imported({ deviceWrites: true }), host);
    expect(store.action("wheelUp", "primary")).toEqual({ kind: "fn", id: "wheel.up" });
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await settle();
    expect(engine.state.phase).toBe("blocked");
    expect(host.commands("write_button_table")).toEqual([]);
    host.emit("device-status", { connected: false });
    host.emit("device-status", { connected: true, via: "wired", battery: 80 });
    await settle();
    expect(engine.state.phase).toBe("idle");
    const table = await entriesOf(host, 0);
    expect([table[8], table[2]]).toEqual(["00 46 00 06", "00 00 02 01"]);
  });

  it("rewrites after reconnection a write a disconnection interrupted", async () => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    const errors = vi.fn();
    engine.onSyncError(errors);
    host.fail("write_button_table", "KONE XP Air not found");
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await settle();
    expect(engine.state).toMatchObject({ phase: "error", error: "KONE XP Air not found" });
    expect(errors).toHaveBeenCalledWith("KONE XP Air not found");
    expect(engine.log.at(-1)).toMatch(/ERREUR écriture : KONE XP Air not found$/);
    host.status.connected = false;
    host.emit("device-status", { connected: false });
    expect(engine.state.phase).toBe("offline");
    host.status.connected = true;
    host.calls.length = 0;
    host.emit("device-status", { connected: true, via: "wired", battery: 80 });
    await settle();
    expect(writes(host)).toEqual(["t0"]);
    expect(engine.state.phase).toBe("idle");
  });

  it("forgets a macro slot whose write was cut, so going back to the old version writes it again", async () => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    const macro = store.cfg.macros[0]!;
    expect(writes(host)).toContain("m0:15");
    host.fail("write_macro_slot", "KONE XP Air not found");
    store.updateMacro(macro.id, { playback: { ...macro.playback, gapMs: 300 } });
    await settle();
    expect(engine.state.phase).toBe("error");
    expect(host.state.get("written")).not.toHaveProperty("m:0:15");
    host.calls.length = 0;
    store.undo();
    await settle();
    expect(writes(host)).toEqual(["m0:15"]);
    expect(engine.state.phase).toBe("idle");
  });

  it("fails the run when the mouse does not take a table, naming the differing slots", async () => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    host.dropTableWrites = true;
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await settle();
    expect(engine.state).toMatchObject({ phase: "error", error: "la souris n'a pas pris la table du profil 1 (1 slot(s) différent(s))" });
    expect(engine.log.some((l) => l.endsWith("VERIFY FAIL table P1: slot 2: voulu 00 00 02 01 / souris 00 00 03 01"))).toBe(true);
  });
});

describe("active profile", () => {
  it("a switch during a write waits for the write to end", async () => {
    const { host, store } = await started(imported({ deviceWrites: true }));
    await settle();
    host.calls.length = 0;
    const release = host.hold("write_button_table");
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await vi.advanceTimersByTimeAsync(1200);
    store.setActiveProfile(store.cfg.profiles[2]!.id);
    await settle();
    expect(host.commands("set_active_profile")).toEqual([]);
    release();
    await settle();
    expect(host.calls.map(([cmd]) => cmd).filter((cmd) => cmd !== "swarm_running" && cmd !== "save_state")).toEqual([
      "write_button_table", "read_button_table", "set_active_profile",
    ]);
    expect(host.commands("set_active_profile")).toEqual([{ profile: 2 }]);
  });

  it.each([
    ["auto-switch", (id: string) => ({ profileId: id, exe: "game.exe" })],
    ["tray-profile", (id: string) => ({ profileId: id })],
  ])("a %s choice made while the mouse was absent counts as sent", async (event, payload) => {
    const host = testHost();
    host.status.connected = false;
    const { store, engine } = await started(imported(), host);
    startAutoSwitch({ store, access: host.access, engine });
    const third = store.cfg.profiles[2]!;
    host.emit(event, payload(third.id));
    expect(store.cfg.activeProfileId).toBe(third.id);
    host.status.connected = true;
    host.emit("device-status", { connected: true, via: "wired", battery: 80 });
    await settle();
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await settle();
    expect(host.commands("set_active_profile")).toEqual([]);
  });
});

describe("restore", () => {
  const tables = (last: string) => ["07", "07", "07", "07", last];
  it.each([
    ["no backup", null, "no backup"],
    ["four tables", { date: "", tables: tables("07").slice(1), slots: {} }, "backup unreadable"],
    ["a table that is not hex", { date: "", tables: tables("zz"), slots: {} }, "backup unreadable"],
    ["an empty table", { date: "", tables: tables(""), slots: {} }, "backup unreadable"],
    ["a slot not named profile:slot", { date: "", tables: tables("07"), slots: { x: "07" } }, "backup unreadable"],
  ])("refuses with %s, writing nothing", async (_, backup, error) => {
    const host = testHost();
    if (backup) host.state.set("mouseBackup", backup);
    const { engine } = rig(host.access, imported({ deviceWrites: true }));
    expect(await engine.restore()).toEqual({ ok: false, error });
    expect(writes(host)).toEqual([]);
  });

  it("refuses with writes off", async () => {
    const { engine } = await started(imported());
    const phase = engine.state.phase;
    expect(await engine.restore()).toEqual({ ok: false, error: "writes off" });
    expect(engine.state.phase).toBe(phase);
  });

  it("refuses while a run writes", async () => {
    const { host, store, engine } = await started(imported({ deviceWrites: true }));
    await settle();
    const release = host.hold("write_button_table");
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    await vi.advanceTimersByTimeAsync(1200);
    expect(await engine.restore()).toEqual({ ok: false, error: "busy" });
    release();
  });

  it("hands a write failure back to the caller, then brings the mouse in line again", async () => {
    const { host, store, engine } = await started(null);
    store.setDeviceWrites(true);
    await settle();
    host.fail("write_button_table", "no ACK from the mouse");
    const errors = vi.fn();
    engine.onSyncError(errors);
    const restoring = engine.restore();
    await settle();
    expect(await restoring).toEqual({ ok: false, error: "no ACK from the mouse" });
    expect(errors).not.toHaveBeenCalled();
    expect(engine.state).toMatchObject({ phase: "idle", error: null });
  });

  it("records the slots it put back when a later write fails with the mouse gone", async () => {
    const { host, store, engine } = await started(null);
    const backup = host.state.get("mouseBackup") as { slots: Record<string, string> };
    const stored = () => (host.state.get("written") as Record<string, string>)["m:0:15"];
    store.mutate((c) => {
      c.macros[0]!.playback.gapMs = 200;
      c.deviceWrites = true;
    });
    await settle();
    expect(stored()).not.toBe(backup.slots["0:15"]);
    host.fail("write_button_table", "device gone");
    const restoring = engine.restore();
    host.emit("device-status", { connected: false });
    await settle();
    expect(await restoring).toEqual({ ok: false, error: "device gone" });
    expect(engine.state.phase).toBe("offline");
    expect(stored()).toBe(backup.slots["0:15"]);
  });

  it("asked while a connection runs, waits for it and keeps the slots it put back in the record", async () => {
    const { host, store, engine } = await started(null);
    const backup = host.state.get("mouseBackup") as { slots: Record<string, string> };
    store.mutate((c) => {
      c.macros[0]!.playback.gapMs = 200;
      c.deviceWrites = true;
    });
    await settle();
    host.calls.length = 0;
    const releaseConnection = host.hold("device_status");
    void engine.connect();
    const releaseTable = host.hold("write_button_table");
    host.fail("write_button_table", "device gone");
    const restoring = engine.restore();
    await settle(); // a restore that does not wait has put the slots back and waits on its first table
    releaseConnection();
    await settle();
    releaseTable();
    await settle();
    expect(await restoring).toEqual({ ok: false, error: "device gone" });
    const reading = host.access.readMacroSlot(0, 15);
    await settle(1000);
    const version = (hex: string | undefined) => (hex === backup.slots["0:15"] ? "backup" : "configuration");
    const recorded = (host.state.get("written") as Record<string, string>)["m:0:15"];
    // The failed restore is undone by the next run, which only happens when the record saw the slot go back.
    expect({ record: version(recorded), mouse: version(toHex((await reading)!)) }).toEqual({ record: "configuration", mouse: "configuration" });
    const mouseWork = host.calls.map(([cmd]) => cmd).filter((cmd) => /^(read|write)_/.test(cmd));
    expect(mouseWork.slice(0, 6)).toEqual([...Array<string>(5).fill("read_button_table"), "write_macro_slot"]);
    expect(engine.state.phase).toBe("idle");
  });

  it("writes the slots then the tables back, re-reads, and keeps unused library macros", async () => {
    const { host, store, engine } = await started(null);
    const backup = structuredClone(host.state.get("mouseBackup"));
    const mine = macroFromTemplate("spam");
    store.addMacro(mine);
    store.mutate((c) => {
      c.profiles[0]!.bindings.wheelClick.primary = { kind: "fn", id: "mouse.right" };
      c.deviceWrites = true;
    });
    await settle();
    host.calls.length = 0;
    const restoring = engine.restore();
    await settle();
    expect(await restoring).toEqual({ ok: true, value: undefined });
    expect(writes(host).slice(0, 8)).toEqual(["m0:15", "m0:16", "m0:24", "t0", "t1", "t2", "t3", "t4"]);
    expect(host.commands("read_button_table").length).toBeGreaterThanOrEqual(5);
    expect(store.cfg.macros.map((m) => m.name)).toContain(mine.name);
    expect(store.action("wheelClick", "primary")).toEqual({ kind: "fn", id: "mouse.middle" });
    expect(host.state.get("mouseBackup")).toEqual(backup);
    expect(engine.state.phase).toBe("idle");
  });
});

describe("a re-read that cannot run", () => {
  const mouseRight = { kind: "fn", id: "mouse.right" } as const;
  it.each<[string, (r: Awaited<ReturnType<typeof started>>) => Promise<unknown>]>([
    ["asked with the mouse away", async ({ host, store, engine }) => {
      host.status.connected = false;
      host.emit("device-status", { connected: false });
      store.setAction("wheelClick", "primary", mouseRight);
      await engine.reread();
    }],
    ["after a restore, the mouse gone before its read", ({ host, store, engine }) => {
      store.mutate((c) => {
        c.profiles[0]!.bindings.wheelClick.primary = mouseRight;
        c.deviceWrites = true;
      });
      host.fail("device_status", "KONE XP Air not found");
      return engine.restore();
    }],
  ])("%s runs after a restart", async (_, ask) => {
    const first = await started(null);
    const asked = ask(first);
    await settle();
    await asked;
    expect(first.store.action("wheelClick", "primary")).toEqual(mouseRight);
    const host = first.host;
    host.status.connected = true;
    const again = rig(host.access, JSON.parse(JSON.stringify(first.store.cfg)));
    void again.engine.connect();
    await settle();
    expect(again.store.action("wheelClick", "primary")).toEqual({ kind: "fn", id: "mouse.middle" });
    expect(host.state.get("rereadAsked")).toBe(false);
  });
});

describe("device-status events", () => {
  it("warns of a low battery through the dongle at 15 %, not at 14 %, again after 21 %", async () => {
    const host = testHost();
    host.status.via = "dongle";
    const { engine } = await started(imported(), host);
    const warn = vi.fn();
    engine.onLowBattery(warn);
    for (const battery of [15, 14, 21, 15]) host.emit("device-status", { connected: true, via: "dongle", battery });
    host.emit("device-status", { connected: true, via: "wired", battery: 5 });
    expect(warn.mock.calls).toEqual([[15], [15]]);
    expect(engine.device).toMatchObject({ connected: true, via: "wired", battery: 5, simulated: false });
  });
});

it("follows the maker's program every 3 s with a host", async () => {
  const { host, engine } = await started(imported());
  host.swarm = true;
  await vi.advanceTimersByTimeAsync(3000);
  expect(engine.state.swarm).toBe(true);
  host.swarm = false;
  await vi.advanceTimersByTimeAsync(3000);
  expect(engine.state.swarm).toBe(false);
});

describe("diagnostic", () => {
  it("reports device, state, configuration, each profile's differences and the log", async () => {
    const { store, engine } = await started();
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    const lines = engine.diagnostic().split("\n");
    expect(lines[0]).toBe("Quillspark v0.1.2 · " + new Date().toISOString());
    expect(lines[1]).toBe('device: {"connected":true,"simulated":false,"name":"KONE XP Air","via":"wired","battery":80}');
    expect(lines[2]).toBe("sync: phase=pending queue=0 kept=0 error=- swarm=false autoExe=- linkEpoch=-");
    expect(lines[3]).toBe(`config: deviceWrites=false activeProfile=slot 1 (${store.cfg.profiles[0]!.name}) autoSwitch=true`);
    expect(lines[4]).toBe("P1: 1 slot(s) à écrire → 2: app 00 00 02 01 / souris 00 00 03 01");
    expect(lines.slice(5, 9)).toEqual(["P2: identique à la souris", "P3: identique à la souris", "P4: identique à la souris", "P5: identique à la souris"]);
    expect(lines[9]).toBe("--- journal ---");
    expect(lines.slice(10)).toEqual(engine.log);
  });
});
