import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  ACTION_GROUPS, BUTTONS, DISABLE_FUNCTION, entryKind, functionEncoding, keyName, parseButtonTable, toHex,
  type Action, type Entry, type StepBody,
} from "../formats";
import { applyImport } from "./apply-import";
import { compileAll, type CompiledConfigProfile } from "./compile-profile";
import { defaultConfig } from "./defaults";
import { withStepIds } from "./ids";
import { importDevice } from "./import-device";
import type { Config, Macro } from "./types";
import { LAYERS } from "./uses";

/** Every record of a compilation: tables by profile index, structs by profile index and slot. */
function records(compiled: CompiledConfigProfile[]): Map<string, string> {
  const out = new Map<string, string>();
  for (const { profileIndex, compiled: profile } of compiled) {
    out.set("t:" + profileIndex, profile.table ? toHex(profile.table) : "no table");
    profile.slots.forEach((slot, i) => {
      if (slot.kind === "macro") out.set("m:" + profileIndex + ":" + i, toHex(slot.struct));
    });
  }
  return out;
}

/** Writes the configuration to a pretend mouse, imports it back, and compiles again. */
async function roundTrip(cfg: Config): Promise<{ before: Map<string, string>; after: Map<string, string> }> {
  const compiled = compileAll(cfg, () => null);
  const tables: Entry[][] = [];
  const slots = new Map<string, number[]>();
  for (const { profileIndex, compiled: profile } of compiled) {
    tables[profileIndex] = parseButtonTable(profile.table ?? []).entries;
    profile.slots.forEach((slot, i) => slot.kind === "macro" && slots.set(profileIndex + ":" + i, slot.struct));
  }
  const imported = await importDevice(tables, async (p, s) => slots.get(p + ":" + s) ?? null);
  const next = structuredClone(cfg);
  applyImport(next, imported.bindings, imported.macros, 0);
  return { before: records(compiled), after: records(compileAll(next, () => null)) };
}

const ENCODABLE_FUNCTIONS = [DISABLE_FUNCTION, ...ACTION_GROUPS.flatMap((g) => g.functions)]
  .map((f) => f.id)
  .filter((id) => functionEncoding(id).via !== "keep");

const keyCode = fc.oneof(fc.integer({ min: 0, max: 255 }).map(keyName), fc.constantFrom("KeyA", "Space", "Lang1"));
const step: fc.Arbitrary<StepBody> = fc.oneof(
  fc.record({ t: fc.constant("key" as const), code: keyCode, down: fc.boolean() }),
  fc.record({ t: fc.constant("mouse" as const), button: fc.constantFrom("left", "right", "middle", "back", "forward"), down: fc.boolean() }),
  fc.record({ t: fc.constant("delay" as const), ms: fc.oneof(fc.integer({ min: 0, max: 300 }), fc.integer({ min: 0, max: 90_000 })) }),
  fc.record({ t: fc.constant("wheel" as const), dir: fc.constantFrom("up", "down", "left", "right") }),
);

// Names are unique (a numbered prefix survives the 31-character cut) and never empty.
const library = fc.array(
  fc.record({
    name: fc.string({ maxLength: 40, unit: "grapheme" }),
    group: fc.constantFrom("", "Quillspark", "QUILLSPARK", "Group with a name longer than thirty-nine"),
    steps: fc.array(step, { maxLength: 30 }),
    playback: fc.record({
      mode: fc.constantFrom("once", "repeat", "hold", "toggle"),
      count: fc.integer({ min: 1, max: 5 }),
      gapMs: fc.integer({ min: 0, max: 300 }),
    }),
  }),
  { maxLength: 6 },
).map((list) => list.map((m, i): Macro => ({ ...m, id: "m" + i, name: "M" + i + " " + m.name, steps: withStepIds(m.steps), runOn: "device" })));

const byte = fc.integer({ min: 0, max: 255 });
const rawEntry: fc.Arbitrary<Entry> = fc
  .tuple(byte, byte, byte, byte)
  .filter((bytes) => entryKind(bytes).kind === "other");

const action = (macroCount: number): fc.Arbitrary<Action> =>
  fc.oneof(
    fc.constantFrom(...ENCODABLE_FUNCTIONS).map((id): Action => ({ kind: "fn", id })),
    fc.record(
      { code: keyCode, ctrl: fc.boolean(), shift: fc.boolean(), alt: fc.boolean(), win: fc.boolean() },
      { requiredKeys: ["code"] },
    ).map((combo): Action => ({ kind: "hotkey", combo })),
    rawEntry.map((bytes): Action => ({ kind: "raw", bytes })),
    ...(macroCount > 0 ? [fc.nat(macroCount - 1).map((i): Action => ({ kind: "macro", macroId: "m" + i }))] : []),
  );

const configs = library.chain((macros) =>
  fc.record({
    macros: fc.constant(macros),
    actions: fc.array(fc.array(action(macros.length), { minLength: 30, maxLength: 30 }), { minLength: 5, maxLength: 5 }),
    order: fc.shuffledSubarray([0, 1, 2, 3, 4], { minLength: 5 }),
  }).map(({ actions, order }) => {
    const cfg = defaultConfig();
    cfg.macros = macros;
    cfg.profiles.forEach((profile, p) => {
      BUTTONS.forEach(({ id }, b) => LAYERS.forEach((layer, l) => {
        if (id !== "left" || layer !== "primary") profile.bindings[id][layer] = actions[p]![2 * b + l]!;
      }));
    });
    cfg.profiles = order.map((i) => cfg.profiles[i]!);
    return cfg;
  }),
);

describe("compile, import, compile", () => {
  it("gives back the same tables and structs for encodable configurations", async () => {
    await fc.assert(
      fc.asyncProperty(configs, async (cfg) => {
        const { before, after } = await roundTrip(cfg);
        expect([...before.values()]).not.toContain("no table");
        expect(after).toEqual(before);
      }),
      // Each run compiles and imports five full profiles, mostly macros.
      { numRuns: 25 },
    );
  }, 30_000);

  // Cases the import rules cannot give back byte for byte.
  const withMacros = (macros: Array<Partial<Macro>>, bind: Array<[string, Action]>): Config => {
    const cfg = defaultConfig();
    for (const profile of cfg.profiles) {
      for (const binding of Object.values(profile.bindings)) binding.shift = binding.primary = { kind: "fn", id: "disable" };
    }
    cfg.macros = macros.map((m, i) => ({
      id: "m" + i, name: "M", group: "G", steps: withStepIds([{ t: "key", code: "KeyA", down: true }]),
      playback: { mode: "once", count: 1, gapMs: 0 }, runOn: "device", ...m,
    }));
    for (const [button, a] of bind) cfg.profiles[0]!.bindings[button as "right"].shift = a;
    return cfg;
  };
  const differing = ({ before, after }: { before: Map<string, string>; after: Map<string, string> }) =>
    [...before.keys()].filter((k) => before.get(k) !== after.get(k));

  it.each<[string, Config, string[]]>([
    // An empty name is written empty and read back as "Macro".
    ["a macro without a name", withMacros([{ name: "" }], [["right", { kind: "macro", macroId: "m0" }]]), ["m:0:16"]],
    // Structs alike in name, group and steps are one macro: the first slot's playback wins.
    ["two macros differing only in playback", withMacros(
      [{}, { playback: { mode: "hold", count: 1, gapMs: 0 } }],
      [["right", { kind: "macro", macroId: "m0" }], ["wheelClick", { kind: "macro", macroId: "m1" }]],
    ), ["t:0", "m:0:17"]],
    // Raw bytes that read as a known kind come back in that kind's own form.
    ["raw bytes in another form of a known kind", withMacros([], [
      ["right", { kind: "raw", bytes: [0, 0, 5, 10] }], ["wheelClick", { kind: "raw", bytes: [0, 4, 9, 6] }],
    ]), ["t:0"]],
    // 65535 × 20 ms is written 1 ms longer, which then needs the 50 ms unit.
    ["a wait of exactly 1,310,700 ms", withMacros([{ steps: withStepIds([
      { t: "key", code: "KeyA", down: true }, { t: "delay", ms: 1_310_700 }, { t: "key", code: "KeyA", down: false },
    ]) }], [["right", { kind: "macro", macroId: "m0" }]]), ["m:0:16"]],
  ])("%s does not round-trip", async (_, cfg, changed) => {
    expect(differing(await roundTrip(cfg))).toEqual(changed);
  });
});
