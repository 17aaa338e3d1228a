import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { localAccess } from "../access";
import { defaultConfig, type Config } from "../model";
import { decide, profileOfApp } from "./auto-switch";
import { startAutoSwitch } from "./auto-switch-wiring";
import { memoryStorage } from "../access/test-bridge";
import { rig, settle, testHost } from "./test-host";

/** Default configuration with a.exe listed in profile 2, b.exe in profile 3, game.exe in profile 4. */
function listed(): Config {
  const cfg = { ...defaultConfig(), importedFromDevice: true };
  cfg.profiles[1]!.apps = ["a.exe"];
  cfg.profiles[2]!.apps = ["b.exe", "twice.exe"];
  cfg.profiles[3]!.apps = ["game.exe", "twice.exe"];
  return cfg;
}

describe("decide", () => {
  const cfg = listed();
  const [p1, p2, p3, p4] = cfg.profiles.map((p) => p.id);
  it.each([
    ["the later of two listed programs", [["a.exe", 100], ["b.exe", 200]], p3, "b.exe"],
    ["the one left when the later quits", [["a.exe", 100]], p2, "a.exe"],
    ["the default when none runs", [["other.exe", 300]], p1, null],
    ["the first of equal starts", [["b.exe", 100], ["a.exe", 100]], p3, "b.exe"],
    ["the first profile listing a program twice listed", [["twice.exe", 1]], p3, "twice.exe"],
    ["a name in another case and folder", [["C:\\Games\\Game.EXE ", 1]], p4, "game.exe"],
  ] as const)("picks %s", (_, running, profileId, exe) => {
    expect(decide(cfg, running.map(([name, startedAt]) => ({ exe: name, startedAt })))).toEqual({ profileId, exe });
  });

  it("finds the profile of a name", () => {
    expect(profileOfApp(cfg, "/usr/bin/A.EXE")).toBe(p2);
    expect(profileOfApp(cfg, "nothing.exe")).toBeNull();
  });
});

describe("the loop without a host", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function loop(query: string, cfg: Config) {
    const access = localAccess({ storage: memoryStorage(), query: new URLSearchParams(query), openTab: () => {} });
    const r = rig(access, cfg);
    startAutoSwitch({ store: r.store, access, engine: r.engine });
    return r;
  }

  it("with mockGame naming two listed programs, the second wins", async () => {
    const { store, engine } = loop("?mockGame=a.exe,b.exe&mockSwarm", listed());
    await settle(0);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[2]!.id);
    expect(engine.state).toMatchObject({ autoExe: "b.exe", swarm: true });
  });

  it("a Game.EXE running matches the stored game.exe", async () => {
    const { store } = loop("?mockGame=Game.EXE", listed());
    await settle(0);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[3]!.id);
  });

  it("holds a choice made by hand until the decision changes, and clears the program when switched off", async () => {
    const { store, engine } = loop("?mockGame=a.exe", listed());
    await settle(0);
    store.setActiveProfile(store.cfg.profiles[4]!.id);
    await settle(2000);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[4]!.id);
    store.setAutoSwitch({ enabled: false });
    await settle(2000);
    expect(engine.state.autoExe).toBeNull();
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[4]!.id);
    store.setAutoSwitch({ enabled: true });
    await settle(2000);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[1]!.id);
    expect(engine.state.autoExe).toBe("a.exe");
  });

  it("keeps the last decision while switched off with no program, so an unchanged one is not applied again", async () => {
    const { store } = loop("", listed());
    await settle(0);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[0]!.id);
    store.setAutoSwitch({ enabled: false });
    await settle(2000);
    store.setActiveProfile(store.cfg.profiles[2]!.id);
    store.setAutoSwitch({ enabled: true });
    await settle(2000);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[2]!.id);
  });
});

describe("host events", () => {
  function wired(cfg: Config = listed(), autoSwitch: unknown = null) {
    const host = testHost();
    host.autoSwitch = autoSwitch;
    const r = rig(host.access, cfg);
    startAutoSwitch({ store: r.store, access: host.access, engine: r.engine });
    return { host, ...r };
  }

  it("auto-switch makes the profile active with its program, without sending it", () => {
    const { host, store, engine } = wired();
    const third = store.cfg.profiles[2]!;
    host.emit("auto-switch", { profileId: third.id, exe: "b.exe" });
    expect(store.cfg.activeProfileId).toBe(third.id);
    expect(engine.state.autoExe).toBe("b.exe");
    host.emit("auto-switch", { profileId: "nope", exe: "x.exe" });
    expect(engine.state.autoExe).toBe("b.exe");
  });

  it("tray-profile makes the profile active and clears the program; tray-auto toggles the switch", () => {
    const { host, store, engine } = wired();
    host.emit("auto-switch", { profileId: store.cfg.profiles[2]!.id, exe: "b.exe" });
    host.emit("tray-profile", { profileId: store.cfg.profiles[4]!.id });
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[4]!.id);
    expect(engine.state.autoExe).toBeNull();
    host.emit("tray-auto", {});
    expect(store.cfg.autoSwitch.enabled).toBe(false);
    host.emit("tray-auto", {});
    expect(store.cfg.autoSwitch.enabled).toBe(true);
  });

  it.each([
    ["the program of a choice still active", 2, "b.exe"],
    ["nothing when another profile became active since", 4, null],
  ] as const)("at the start takes %s from the host", async (_, active, exe) => {
    const cfg = listed();
    cfg.activeProfileId = cfg.profiles[active]!.id;
    const { engine } = wired(cfg, { profileId: cfg.profiles[2]!.id, exe: "b.exe" });
    await vi.waitFor(() => expect(engine.state.autoExe).toBe(exe));
  });
});
