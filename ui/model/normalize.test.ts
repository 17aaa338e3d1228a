import { afterEach, describe, expect, it } from "vitest";
import { BUTTONS, factoryAction } from "../formats";
import { setLang } from "../i18n";
import { defaultConfig, macroFromTemplate, newMacro } from "./defaults";
import { configFromFile, normalizeConfig, normalizeStored } from "./normalize";

afterEach(() => setLang("en"));

const ID = /^[pms][0-9a-z]{1,8}[0-9a-z]{3}$/;

describe("default configuration", () => {
  it.each([null, undefined, 5, "text", [], true])("comes out of %j", (raw) => {
    const cfg = normalizeConfig(raw);
    expect(cfg.profiles.map((p) => [p.name, p.slot])).toEqual([1, 2, 3, 4, 5].map((n) => ["Profile " + n, n]));
    expect(cfg.macros.map((m) => m.name)).toEqual(["Auto-click 100 ms"]);
    expect(cfg.profiles[0]!.bindings.left.shift).toEqual({ kind: "macro", macroId: cfg.macros[0]!.id });
    expect(cfg.profiles[1]!.bindings.left.shift).toEqual({ kind: "fn", id: "disable" });
    expect(cfg.activeProfileId).toBe(cfg.profiles[0]!.id);
    expect(cfg.autoSwitch).toEqual({ enabled: true, defaultProfileId: cfg.profiles[0]!.id });
    expect([cfg.schemaVersion, cfg.importedFromDevice, cfg.deviceWrites, cfg.startWithWindows]).toEqual([1, false, false, true]);
  });

  it("has generated ids of the documented shape", () => {
    const cfg = defaultConfig();
    const ids = [...cfg.profiles.map((p) => p.id), cfg.macros[0]!.id, ...cfg.macros[0]!.steps.map((s) => s.id)];
    ids.forEach((id) => expect(id).toMatch(ID));
    expect(new Set(ids).size).toBe(ids.length);
  });

  it("names profiles and macros in the language of the moment", () => {
    setLang("fr");
    const cfg = defaultConfig();
    expect(cfg.profiles[0]!.name).toBe("Profil 1");
    expect(cfg.macros[0]!.name).toBe("Auto-clic 100 ms");
    expect(newMacro().name).toBe("Nouvelle macro");
  });

  const click = [{ t: "mouse", button: "left", down: true }, { t: "delay", ms: 10 }, { t: "mouse", button: "left", down: false }];
  const keyE = [{ t: "key", code: "KeyE", down: true }, { t: "delay", ms: 10 }, { t: "key", code: "KeyE", down: false }];
  it.each([
    ["autoclick", "hold", 90, click],
    ["autoclickToggle", "toggle", 90, click],
    ["double", "once", 0, [...click, { t: "delay", ms: 40 }, ...click]],
    ["spam", "hold", 40, keyE],
  ] as const)("template %s", (template, mode, gapMs, steps) => {
    const macro = macroFromTemplate(template);
    expect(macro.playback).toEqual({ mode, count: 1, gapMs });
    expect([macro.group, macro.runOn]).toEqual(["Quillspark", "device"]);
    expect(macro.steps.map(({ id: _id, ...body }) => body)).toEqual(steps);
  });
});

describe("normalisation", () => {
  it("repairs the one-binding document", () => {
    const cfg = normalizeConfig({ profiles: [{ bindings: { left: { primary: { kind: "fn", id: "disable" } } } }] });
    expect(cfg.profiles).toHaveLength(1);
    const [profile] = cfg.profiles;
    expect(profile!.name).toBe("Profile 1");
    expect(profile!.slot).toBe(1);
    expect(profile!.id).toMatch(ID);
    for (const { id } of BUTTONS) {
      expect(profile!.bindings[id].primary).toEqual(factoryAction(id, "primary"));
      expect(profile!.bindings[id].shift).toEqual(factoryAction(id, "shift"));
    }
    expect(cfg.macros.map((m) => m.name)).toEqual(["Auto-click 100 ms"]);
    expect(cfg.autoSwitch.enabled).toBe(true);
    expect(cfg.activeProfileId).toBe(profile!.id);
  });

  it.each([
    [{ count: 0, gapMs: -5 }, { mode: "once", count: 1, gapMs: 0 }],
    [{ count: "abc", gapMs: "x" }, { mode: "once", count: 1, gapMs: 0 }],
    [{ mode: "repeat", count: 3, gapMs: 25 }, { mode: "repeat", count: 3, gapMs: 25 }],
    [{ mode: "bounce" }, { mode: "bounce", count: 1, gapMs: 0 }],
    [null, { mode: "once", count: 1, gapMs: 0 }],
  ])("playback %j becomes %j", (playback, expected) => {
    const cfg = normalizeConfig({ macros: [{ id: "m1", playback }] });
    expect(cfg.macros[0]!.playback).toEqual(expected);
  });

  it("rebuilds macros field by field", () => {
    const cfg = normalizeConfig({
      macros: [
        { id: "m1", name: 7, runOn: "Engine", steps: [{ t: "key", code: "KeyA", down: true }, { ms: 3 }, 4, { id: "s1", t: "beep" }] },
        { id: 5 }, "m3", { id: "m4", name: "Kept", group: "", runOn: "engine" },
      ],
    });
    expect(cfg.macros.map((m) => [m.id, m.name, m.group, m.runOn])).toEqual([
      ["m1", "New macro", "Quillspark", "device"],
      ["m4", "Kept", "", "engine"],
    ]);
    const steps = cfg.macros[0]!.steps;
    expect(steps.map((s) => s.t)).toEqual(["key", "beep"]);
    expect(steps[0]!.id).toMatch(ID);
    expect(steps[1]!.id).toBe("s1");
  });

  it("rebuilds profiles: slots, apps, unknown buttons and kinds", () => {
    const future = { kind: "gesture", swipe: "up" };
    const cfg = normalizeConfig({
      activeProfileId: "b",
      autoSwitch: { enabled: false, defaultProfileId: "zz" },
      profiles: [
        { id: "a", slot: 0, apps: ["C:\\Games\\Foo.EXE", " foo.exe ", "", 4, "/usr/bin/Bar"] },
        { id: "b", name: "Work", slot: 4, bindings: { right: { primary: future, shift: { id: "x" } }, thumb: {} } },
        "junk",
      ],
    });
    expect(cfg.profiles.map((p) => [p.id.length > 0, p.name, p.slot])).toEqual([
      [true, "Profile 1", 1], [true, "Work", 4], [true, "Profile 3", 2],
    ]);
    expect(cfg.profiles[0]!.apps).toEqual(["foo.exe", "bar"]);
    expect(cfg.profiles[1]!.bindings.right).toEqual({ primary: future, shift: { kind: "fn", id: "disable" } });
    expect(cfg.profiles[1]!.bindings).not.toHaveProperty("thumb");
    expect(cfg.activeProfileId).toBe("b");
    expect(cfg.autoSwitch).toEqual({ enabled: false, defaultProfileId: "a" });
  });

  it.each<[string, unknown[], number[]]>([
    ["a slot outside 1–5 takes the first free one", [3, 2, 9], [3, 2, 1]],
    ["missing, 0 and fractional slots never share one", [0, undefined, 2.5], [1, 2, 3]],
    ["a valid slot is kept even after an invalid one", ["4", 1], [2, 1]],
    ["a taken slot goes to its first holder", [2, 2, 2], [2, 1, 3]],
    ["profiles beyond the five slots are dropped", [1, 2, 3, 4, 5, 1], [1, 2, 3, 4, 5]],
  ])("slots: %s", (_, slots, expected) => {
    const cfg = normalizeConfig({ profiles: slots.map((slot, i) => ({ id: "p" + i, slot })) });
    expect(cfg.profiles.map((p) => p.slot)).toEqual(expected);
  });

  it.each([
    [{}, [false, false, true]],
    [{ importedFromDevice: true, deviceWrites: true, startWithWindows: false }, [true, true, false]],
    [{ importedFromDevice: "yes", deviceWrites: 1, startWithWindows: 0 }, [false, false, true]],
  ])("flags of %j", (flags, expected) => {
    const cfg = normalizeConfig({ ...flags, schemaVersion: 9 });
    expect([cfg.importedFromDevice, cfg.deviceWrites, cfg.startWithWindows, cfg.schemaVersion]).toEqual([...expected, 1]);
  });

  it("does not bind the default macro when the stored library replaced it", () => {
    const cfg = normalizeConfig({ macros: [] });
    expect(cfg.macros).toEqual([]);
    expect(cfg.profiles[0]!.bindings.left.shift).toEqual({ kind: "fn", id: "disable" });
  });

  it("is stable on its own output", () => {
    const cfg = normalizeConfig({ profiles: [{ id: "a" }, { id: "b", slot: 2 }], macros: [{ id: "m" }] });
    expect(normalizeConfig(JSON.parse(JSON.stringify(cfg)))).toEqual(cfg);
  });

  it.each([[null], [{}], [{ profiles: {} }]])("refuses %j as a configuration file", (raw) => {
    expect(configFromFile(raw)).toEqual({ ok: false, error: "no profiles list" });
  });

  it("accepts a file with a profiles list", () => {
    const file = configFromFile({ profiles: [] });
    expect(file.ok && file.value.profiles).toHaveLength(5);
  });
});

describe("what normalising a stored configuration drops or replaces", () => {
  const profile = (slot: number) => ({ id: `p${slot}`, name: `P${slot}`, slot, bindings: {}, apps: [] });
  const macro = (steps: unknown[] = []) => ({ id: "m1", name: "M", group: "G", steps, playback: { mode: "once", count: 1, gapMs: 0 } });
  const action = { kind: "fn", id: "disable" };

  it.each<[string, unknown, object[]]>([
    ["profiles as an object", { profiles: { a: profile(1) } }, [{ kind: "profiles", n: 1 }]],
    ["1000 profiles for 5 slots", { profiles: Array.from({ length: 1000 }, (_, i) => profile((i % 5) + 1)) }, [{ kind: "profilesOverSlots", n: 995 }]],
    ["macros as text", { macros: "none", profiles: [profile(1)] }, [{ kind: "macros", n: 1 }]],
    ["macros without a text id", { macros: [macro(), { name: "x" }, 7], profiles: [profile(1)] }, [{ kind: "macrosWithoutId", n: 2 }]],
    ["steps without a type, and steps that are no list", { macros: [macro([{ t: "delay", ms: 5 }, { ms: 5 }]), { ...macro(), id: "m2", steps: {} }] }, [{ kind: "stepsWithoutType", n: 2 }]],
    [
      "actions without a kind, a button entry that is no object, and an unknown button",
      { profiles: [{ ...profile(1), bindings: { right: { primary: { id: "x" }, shift: action }, middle: 3, wing: { primary: action } } }] },
      [{ kind: "actionsUnread", n: 3 }],
    ],
  ])("%s", (_, raw, losses) => {
    expect(normalizeStored(raw).losses).toEqual(losses);
  });

  it.each<[string, unknown]>([
    ["nothing stored", null],
    ["the default configuration", defaultConfig()],
    ["an empty profile list and missing keys", { profiles: [], macros: [] }],
    ["values it only corrects", { profiles: [{ ...profile(1), name: 5, slot: 9, apps: ["A.EXE", 3] }], activeProfileId: "gone", macros: [{ ...macro(), playback: { count: 0 } }] }],
  ])("%s: nothing", (_, raw) => {
    expect(normalizeStored(structuredClone(raw)).losses).toEqual([]);
  });

  it("gives the configuration the plain normalisation gives", () => {
    const raw = { profiles: [profile(1), profile(1)], macros: [macro([{ t: "delay", ms: 5 }])] };
    const { cfg } = normalizeStored(raw);
    expect(cfg.profiles.map((p) => [p.id, p.slot])).toEqual([["p1", 1], ["p1", 2]]);
    expect(cfg.macros.map((m) => m.steps.length)).toEqual([1]);
  });
});
