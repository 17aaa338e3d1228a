import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Action } from "../formats";
import { defaultConfig, factoryBindings, macroFromTemplate, newMacro } from "./defaults";
import { normalizeConfig } from "./normalize";
import { createStore, type Store } from "./store";
import type { Config } from "./types";

const RIGHT: Action = { kind: "fn", id: "mouse.right" };
const DISABLE: Action = { kind: "fn", id: "disable" };

interface Harness {
  store: Store;
  saved: Config[];
  changes: () => number;
  deviceChanges: () => number;
}

function harness(raw: unknown = {}): Harness {
  const saved: Config[] = [];
  const store = createStore({ saveConfig: (cfg) => void saved.push(cfg), now: () => 4242 });
  store.load(raw);
  let changes = 0;
  let deviceChanges = 0;
  store.subscribe(() => changes++);
  store.onDeviceChange(() => deviceChanges++);
  return { store, saved, changes: () => changes, deviceChanges: () => deviceChanges };
}

const bindMacro = (id: string): Action => ({ kind: "macro", macroId: id });

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("change cycle", () => {
  it("records an undo point, notifies, touches the device and saves 250 ms later", async () => {
    const { store, saved, changes, deviceChanges } = harness();
    expect(store.setAction("right", "primary", DISABLE)).toBe(true);
    expect(store.action("right", "primary")).toEqual(DISABLE);
    expect([store.canUndo(), changes(), deviceChanges()]).toEqual([true, 1, 1]);
    await vi.advanceTimersByTimeAsync(249);
    expect(saved).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(saved).toHaveLength(1);
    expect(store.lastSaved).toBe(4242);
    expect(changes()).toBe(2);
  });

  it("postpones the save while changes keep coming and writes only the final state", async () => {
    const { store, saved } = harness();
    store.setAction("right", "primary", DISABLE);
    await vi.advanceTimersByTimeAsync(200);
    store.setAction("right", "primary", RIGHT);
    await vi.advanceTimersByTimeAsync(200);
    expect(saved).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(50);
    expect(saved.map((cfg) => cfg.profiles[0]!.bindings.right.primary)).toEqual([RIGHT]);
  });

  it("reports a failed save, keeps lastSaved, and saves again at the next change", async () => {
    const onSaveError = vi.fn();
    const saveConfig = vi.fn().mockRejectedValueOnce(new Error("disk full")).mockResolvedValue(undefined);
    const store = createStore({ saveConfig, onSaveError, now: () => 4242 });
    store.setStartAtLogin(false);
    await vi.advanceTimersByTimeAsync(250);
    expect(onSaveError).toHaveBeenCalledWith("disk full");
    expect([store.lastSaved, store.saveError]).toEqual([0, "disk full"]);
    store.setStartAtLogin(true);
    await store.flush();
    expect([saveConfig.mock.calls.length, onSaveError.mock.calls.length, store.lastSaved, store.saveError]).toEqual([2, 1, 4242, null]);
  });

  it("writes one save at a time: one coming due meanwhile waits, then writes the newest state once", async () => {
    const writes: Array<{ cfg: Config; done: () => void }> = [];
    const saveConfig = (cfg: Config) => new Promise<void>((done) => void writes.push({ cfg, done }));
    const store = createStore({ saveConfig });
    store.setAction("right", "primary", DISABLE);
    await vi.advanceTimersByTimeAsync(250);
    store.setAction("right", "primary", RIGHT);
    await vi.advanceTimersByTimeAsync(250);
    store.renameProfile(store.profile().id, "Last");
    let flushed = false;
    void store.flush().then(() => (flushed = true));
    await vi.advanceTimersByTimeAsync(1000);
    expect([writes.length, flushed]).toEqual([1, false]);

    writes[0]!.done();
    await vi.waitFor(() => expect(writes).toHaveLength(2));
    expect(writes[1]!.cfg.profiles[0]).toMatchObject({ name: "Last", bindings: { right: { primary: RIGHT } } });
    expect(flushed).toBe(false);
    writes[1]!.done();
    await vi.waitFor(() => expect(flushed).toBe(true));
    expect(writes).toHaveLength(2);
  });

  it("keeps the last 200 undo points of 201 changes", () => {
    const { store } = harness();
    for (let i = 0; i < 201; i++) store.renameProfile(store.profile().id, "name " + i);
    let undone = 0;
    while (store.undo()) undone++;
    expect(undone).toBe(200);
    expect(store.profile().name).toBe("name 0");
  });

  it("refuses the left button's primary action and records nothing", async () => {
    const { store, saved, changes, deviceChanges } = harness();
    const before = JSON.stringify(store.cfg);
    expect(store.setAction("left", "primary", RIGHT)).toBe(false);
    expect(store.swapLayers("left")).toBe(false);
    await store.flush();
    expect(JSON.stringify(store.cfg)).toBe(before);
    expect([store.canUndo(), changes(), deviceChanges(), saved.length]).toEqual([false, 0, 0, 0]);
  });

  it("restores the left click after any change", () => {
    const { store } = harness();
    store.mutate((cfg) => void (cfg.profiles[2]!.bindings.left.primary = DISABLE));
    expect(store.cfg.profiles[2]!.bindings.left.primary).toEqual({ kind: "fn", id: "mouse.left" });
  });

  it("honours quiet, checkpoint and device options", () => {
    const { store, changes, deviceChanges } = harness();
    store.mutate((cfg) => void (cfg.deviceWrites = true), { quiet: true, checkpoint: false, device: false });
    expect([store.cfg.deviceWrites, store.canUndo(), changes(), deviceChanges()]).toEqual([true, false, 0, 0]);
  });

  it("counts every change of the configuration in its revision, quiet ones and undo included, but not the UI state", () => {
    const { store } = harness();
    const start = store.revision;
    store.mutate((cfg) => void (cfg.deviceWrites = true), { quiet: true, checkpoint: false });
    store.setStartAtLogin(false);
    store.setUi({ ws: "macros" });
    store.refresh();
    store.undo();
    expect(store.revision - start).toBe(3);
  });

  it("keeps notifying when a listener throws", () => {
    const { store, changes } = harness();
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    store.subscribe(() => {
      throw new Error("broken view");
    });
    store.refresh();
    store.setUi({ ws: "macros" });
    expect(changes()).toBe(2);
    expect(store.ui.ws).toBe("macros");
  });
});

describe("operations", () => {
  // Each operation with whether it leaves an undo point and whether it touches the device.
  const other = (s: Store) => s.cfg.profiles[1]!.id;
  it.each<[string, (s: Store) => unknown, boolean, boolean]>([
    ["setAction", (s) => s.setAction("right", "shift", RIGHT), true, true],
    ["resetButton", (s) => s.resetButton("right", "primary"), true, true],
    ["swapLayers", (s) => s.swapLayers("right"), true, true],
    ["setActiveProfile", (s) => s.setActiveProfile(other(s)), false, true],
    ["renameProfile", (s) => s.renameProfile(other(s), "Work"), true, false],
    ["resetProfile", (s) => s.resetProfile(other(s)), true, true],
    ["copyProfileTo", (s) => s.copyProfileTo(s.profile().id, 3), true, true],
    ["addApp", (s) => s.addApp(other(s), "game.exe"), true, false],
    ["setDeviceWrites", (s) => s.setDeviceWrites(true), true, true],
    ["setStartAtLogin", (s) => s.setStartAtLogin(false), true, false],
    ["replaceConfig", (s) => s.replaceConfig(defaultConfig()), true, true],
    ["setAutoSwitch", (s) => s.setAutoSwitch({ enabled: false }), true, false],
    ["addMacro", (s) => s.addMacro(newMacro()), true, false],
    ["addMacros", (s) => s.addMacros([newMacro(), newMacro()]), true, false],
    ["addMacroToSlot", (s) => s.addMacroToSlot(newMacro(), "right", "shift"), true, true],
    ["updateMacro (unbound)", (s) => s.updateMacro(s.cfg.macros[1]!.id, { name: "x" }), true, false],
    ["updateMacro (bound)", (s) => s.updateMacro(s.cfg.macros[0]!.id, { name: "x" }), true, true],
    ["deleteMacro", (s) => s.deleteMacro(s.cfg.macros[1]!.id), true, true],
    ["applyDeviceImport", (s) => s.applyDeviceImport([], [], 0), true, false],
  ])("%s: undo point %s, device %s", (_, operation, undoPoint, device) => {
    const { store, changes, deviceChanges } = harness();
    store.mutate((cfg) => void cfg.macros.push(newMacro()), { checkpoint: false, device: false, quiet: true });
    operation(store);
    expect([store.canUndo(), deviceChanges(), changes()]).toEqual([undoPoint, device ? 1 : 0, 1]);
  });

  it.each<[string, (s: Store) => boolean]>([
    ["setActiveProfile to the active one", (s) => s.setActiveProfile(s.profile().id)],
    ["setActiveProfile to an unknown id", (s) => s.setActiveProfile("nope")],
    ["renameProfile of an unknown id", (s) => s.renameProfile("nope", "x")],
    ["copyProfileTo its own slot", (s) => s.copyProfileTo(s.profile().id, s.profile().slot)],
    ["copyProfileTo an empty slot", (s) => s.copyProfileTo(s.profile().id, 9)],
    ["addApp of an empty name", (s) => s.addApp(s.profile().id, " C:\\Games\\ ")],
    ["removeApp of a name not listed", (s) => s.removeApp(s.profile().id, "x.exe")],
    ["updateMacro of an unknown id", (s) => s.updateMacro("nope", { name: "x" })],
    ["deleteMacro of an unknown id", (s) => s.deleteMacro("nope")],
    ["addMacroToSlot on the locked slot", (s) => s.addMacroToSlot(newMacro(), "left", "primary")],
    ["swapLayers of the button with the locked slot", (s) => s.swapLayers("left")],
  ])("%s changes nothing", (_, operation) => {
    const { store, changes } = harness();
    expect(operation(store)).toBe(false);
    expect([store.canUndo(), changes()]).toEqual([false, 0]);
  });

  it("moves an app name to the profile it is added to", () => {
    const { store } = harness();
    const [first, second] = store.cfg.profiles;
    store.addApp(first!.id, "foo.exe");
    store.addApp(second!.id, "C:\\Games\\Foo.EXE ");
    expect(store.cfg.profiles.map((p) => p.apps)).toEqual([[], ["foo.exe"], [], [], []]);
    store.removeApp(second!.id, "foo.exe");
    expect(store.cfg.profiles[1]!.apps).toEqual([]);
  });

  it("swaps layers and copies a profile into a slot", () => {
    const { store } = harness();
    store.swapLayers("right");
    expect(store.binding("right")).toEqual({ primary: DISABLE, shift: RIGHT });
    store.renameProfile(store.profile().id, "Mine");
    store.copyProfileTo(store.profile().id, 4);
    const copy = store.cfg.profiles.find((p) => p.slot === 4)!;
    expect([copy.name, copy.bindings]).toEqual(["Mine", store.profile().bindings]);
    expect(copy.bindings).not.toBe(store.profile().bindings);
  });

  it("turns every use of a deleted macro into disable and undoes it whole", () => {
    const { store } = harness();
    const id = store.cfg.macros[0]!.id;
    store.setAction("right", "primary", bindMacro(id));
    store.setActiveProfile(store.cfg.profiles[2]!.id);
    store.setAction("wheelClick", "shift", bindMacro(id));
    expect(store.macroUses(id)).toHaveLength(3);
    store.setUi({ selMacro: id });
    store.addMacro(newMacro());
    store.setUi({ selMacro: id });

    store.deleteMacro(id);
    expect(store.macro(id)).toBeUndefined();
    expect(store.cfg.profiles[0]!.bindings.left.shift).toEqual(DISABLE);
    expect(store.cfg.profiles[0]!.bindings.right.primary).toEqual(DISABLE);
    expect(store.cfg.profiles[2]!.bindings.wheelClick.shift).toEqual(DISABLE);
    expect(store.ui.selMacro).toBe(store.cfg.macros[0]!.id);

    expect(store.undo()).toBe(true);
    expect(store.macroUses(id).map((u) => u.button)).toEqual(["left", "right", "wheelClick"]);
    expect(store.canRedo()).toBe(true);
  });

  it("merges macro changes and edits in place", () => {
    const { store } = harness();
    const id = store.cfg.macros[0]!.id;
    store.updateMacro(id, { name: "Fast", playback: { mode: "toggle", count: 1, gapMs: 5 } });
    store.updateMacro(id, (m) => void m.steps.pop(), { checkpoint: false, quiet: true });
    const macro = store.macro(id)!;
    expect([macro.name, macro.playback.mode, macro.steps.length]).toEqual(["Fast", "toggle", 2]);
  });

  it("adds a macro to a slot as one step: selected, bound, and gone again after one undo", () => {
    const { store } = harness();
    const added = newMacro();
    expect(store.addMacroToSlot(added, "right", "shift")).toBe(true);
    expect([store.macro(added.id)?.name, store.action("right", "shift"), store.ui.selMacro]).toEqual([
      "New macro", bindMacro(added.id), added.id,
    ]);
    store.undo();
    expect([store.macro(added.id), store.action("right", "shift"), store.canUndo()]).toEqual([undefined, DISABLE, false]);
  });

  it("replaceConfig keeps this machine's own settings: a shared file cannot turn writing on", () => {
    const { store } = harness({ importedFromDevice: true, deviceWrites: false, startWithWindows: true });
    const next = normalizeConfig({ profiles: [{ name: "Shared" }], deviceWrites: true, startWithWindows: false, importedFromDevice: false });
    store.replaceConfig(next);
    expect([store.cfg.deviceWrites, store.cfg.startWithWindows, store.cfg.importedFromDevice]).toEqual([false, true, true]);
    expect(store.cfg.profiles.map((p) => p.name)).toEqual(["Shared"]);
    store.undo();
    expect(store.cfg.profiles).toHaveLength(5);
  });

  it("selects what replaceConfig and addMacro bring", () => {
    const { store } = harness({ importedFromDevice: true });
    store.setUi({ selBtn: "right" });
    const next = normalizeConfig({ profiles: [{ id: "a" }, { id: "b" }], activeProfileId: "b", importedFromDevice: false });
    store.replaceConfig(next);
    expect(store.cfg.importedFromDevice).toBe(true);
    expect(store.ui).toMatchObject({ selBtn: null, selProfile: "b", selMacro: next.macros[0]!.id });
    const added = macroFromTemplate("spam");
    store.addMacro(added);
    expect(store.ui.selMacro).toBe(added.id);
  });
});

describe("undo and redo", () => {
  it("return false on an empty stack", () => {
    const { store } = harness();
    expect([store.undo(), store.redo()]).toEqual([false, false]);
  });

  it("keep selections that still exist and fall back otherwise", () => {
    const { store, deviceChanges } = harness();
    const first = store.cfg.macros[0]!.id;
    const added = newMacro();
    store.addMacro(added);
    store.setUi({ selProfile: store.cfg.profiles[3]!.id });
    store.undo();
    expect(store.ui.selMacro).toBe(first);
    expect(store.ui.selProfile).toBe(store.cfg.profiles[3]!.id);
    store.redo();
    expect(store.macro(added.id)).toBeDefined();
    expect(deviceChanges()).toBe(2);
  });

  it("take back a change and the ones made without an undo point after it as one step", () => {
    const { store } = harness();
    const id = store.cfg.macros[0]!.id;
    store.renameProfile(store.profile().id, "Kept");
    const before = JSON.stringify(store.cfg);
    store.updateMacro(id, { name: "Recorded" });
    store.updateMacro(id, (m) => void m.steps.pop(), { checkpoint: false, quiet: true });
    store.updateMacro(id, (m) => void m.steps.pop(), { checkpoint: false, quiet: true });
    const recorded = JSON.stringify(store.cfg);

    store.undo();
    expect(JSON.stringify(store.cfg)).toBe(before);
    store.redo();
    expect(JSON.stringify(store.cfg)).toBe(recorded);
  });

  it("name the change undo would take back: kept by changes without an undo point, not by undo, redo or load", () => {
    const { store } = harness();
    expect(store.newestUndo()).toBeNull();
    store.renameProfile(store.cfg.profiles[1]!.id, "Renamed");
    const rename = store.newestUndo();
    store.setActiveProfile(store.cfg.profiles[2]!.id);
    store.updateMacro(store.cfg.macros[0]!.id, { name: "Live" }, { checkpoint: false, quiet: true });
    expect(store.newestUndo()).toBe(rename);
    store.addApp(store.cfg.profiles[1]!.id, "a.exe");
    const added = store.newestUndo();
    expect(added).not.toBe(rename);
    store.undo();
    expect(store.newestUndo()).toBe(rename);
    store.redo();
    expect([rename, added, null]).not.toContain(store.newestUndo());
    store.load({});
    expect(store.newestUndo()).toBeNull();
  });

  it("a new change clears the redo stack", () => {
    const { store } = harness();
    store.setDeviceWrites(true);
    store.undo();
    store.setStartAtLogin(false);
    expect(store.canRedo()).toBe(false);
  });
});

describe("load", () => {
  it("normalises, selects the first macro and the active profile, and saves nothing", async () => {
    const { store, saved } = harness();
    store.load({ profiles: [{ id: "a" }, { id: "b" }], activeProfileId: "b", macros: [{ id: "m1" }] });
    expect(store.ui).toMatchObject({ selMacro: "m1", selProfile: "b", ws: "assign", layer: "primary" });
    expect(store.canUndo()).toBe(false);
    await store.flush();
    expect(saved).toEqual([]);
  });
});

describe("applying an import", () => {
  it("binds by slot, replaces same-named macros, drops unused ones on a first import", () => {
    const { store } = harness({
      profiles: [{ id: "p2", slot: 2 }, { id: "p1", slot: 1 }],
      macros: [{ id: "old", name: "Fire", group: "G" }, { id: "mine", name: "Mine" }, { id: "unused", name: "Spare" }],
    });
    store.mutate((cfg) => void (cfg.profiles[1]!.bindings.right.shift = bindMacro("mine")), { checkpoint: false });
    const imported = { ...newMacro(), id: "new", name: "Fire", group: "G" };
    const second = factoryBindings();
    second.right.primary = bindMacro("new");

    store.applyDeviceImport([factoryBindings(), second], [imported], 1);
    expect(store.cfg.profiles.map((p) => p.id)).toEqual(["p1", "p2"]);
    expect(store.cfg.profiles[1]!.bindings.right.primary).toEqual(bindMacro("new"));
    expect(store.cfg.macros.map((m) => m.id)).toEqual(["new"]);
    expect(store.cfg.activeProfileId).toBe("p2");
    expect(store.cfg.importedFromDevice).toBe(true);
    expect(store.ui.selMacro).toBe("new");
    store.undo();
    expect(store.cfg.macros.map((m) => m.id)).toEqual(["old", "mine", "unused"]);
  });

  it("keeps the other library macros on a re-read", () => {
    const { store } = harness({ macros: [{ id: "old", name: "Fire", group: "G" }, { id: "spare", name: "Spare" }] });
    store.applyDeviceImport([], [{ ...newMacro(), id: "new", name: "Fire", group: "G" }], undefined, { reread: true });
    expect(store.cfg.macros.map((m) => m.id)).toEqual(["spare", "new"]);
    expect(store.cfg.activeProfileId).toBe(store.cfg.profiles[0]!.id);
  });
});
