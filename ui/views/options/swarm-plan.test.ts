import { afterEach, describe, expect, test } from "vitest";
import { group, record, swarmFile, swarmFileOfCopies } from "../../../tests/fixtures/swarm-file";
import { readSwarmFile, type SwarmFile, type SwarmMacro } from "../../formats";
import { setLang } from "../../i18n";
import { MACRO_LIBRARY_MAX, newMacro, type Macro } from "../../model";
import { planSwarmImport, type SwarmPlan } from "./swarm-plan";

const read = (group: string, name: string): SwarmMacro => ({
  name,
  group,
  steps: [{ t: "key", code: "KeyA", down: true }, { t: "delay", ms: 20 }],
  playback: { mode: "repeat", count: 3, gapMs: 40 },
});

const fileOf = (...macros: SwarmMacro[]): SwarmFile => ({ groups: 1, macros, more: false });

function planned(library: readonly Macro[], file: SwarmFile): SwarmPlan {
  const plan = planSwarmImport(library, file);
  if (!plan.ok) throw new Error(plan.error);
  return plan.value;
}

describe("planSwarmImport", () => {
  const library = [{ ...newMacro(), group: "Jeux", name: "Fire" }];

  test("skips only macros whose group and name both match a library macro", () => {
    const plan = planned(library, fileOf(read("Jeux", "Fire"), read("Jeux", "fire"), read("Swarm", "Fire"), read("Jeux", "Fire ")));
    expect(plan.skipped).toBe(1);
    expect(plan.added.map((m) => [m.group, m.name])).toEqual([["Jeux", "fire"], ["Swarm", "Fire"], ["Jeux", "Fire "]]);
  });

  test("twins inside one file are both added, with fresh ids, device playback and the read steps", () => {
    const { added } = planned([], fileOf(read("G", "A"), read("G", "A")));
    expect(added).toHaveLength(2);
    expect(new Set(added.flatMap((m) => [m.id, ...m.steps.map((s) => s.id)])).size).toBe(6);
    expect(added[0]).toMatchObject({
      runOn: "device",
      playback: { mode: "repeat", count: 3, gapMs: 40 },
      steps: [{ t: "key", code: "KeyA", down: true }, { t: "delay", ms: 20 }],
    });
    expect(added[0]!.id).toMatch(/^m[0-9a-z]+$/);
  });
});

describe("the library's bound", () => {
  afterEach(() => setLang("en"));

  const oneEventMacro = record({ name: "Click", events: [[0xf0, 1, 10]] });
  // Read as the import reads: never more macros than the library may hold.
  const planFile = (library: readonly Macro[], bytes: Uint8Array) => {
    const file = readSwarmFile(bytes, MACRO_LIBRARY_MAX);
    if (!file.ok) throw new Error(file.error);
    return planSwarmImport(library, file.value);
  };
  const libraryOf = (count: number) => Array.from({ length: count }, (_, i) => ({ ...newMacro(), name: `Own ${i}` }));

  test("a file of exactly as many macros as the library may hold is imported whole", () => {
    const plan = planFile([], swarmFileOfCopies("G", oneEventMacro, MACRO_LIBRARY_MAX));
    expect(plan.ok && plan.value.added.length).toBe(MACRO_LIBRARY_MAX);
  });

  test("a 16 MB file of 169,000 one-event macros is refused, saying the bound, in both languages", () => {
    const bytes = swarmFileOfCopies("G", oneEventMacro, 169_000);
    expect(bytes.length).toBeGreaterThan(16_000_000);
    expect(planFile([], bytes)).toEqual({ ok: false, error: "Not imported: the macro library holds at most 1,000 macros" });
    setLang("fr");
    expect(planFile([], bytes)).toEqual({
      ok: false,
      error: "Non importé : la bibliothèque de macros contient au plus 1\u202f000 macros",
    });
  });

  test.each([
    ["one more than the library's room", 999, [record({ name: "A" }), record({ name: "B" })], false],
    ["as many as the room left", 998, [record({ name: "A" }), record({ name: "B" })], true],
    ["macros already present take no room", 999, [record({ name: "Own 5" }), record({ name: "B" })], true],
  ])("%s", (_, libraryCount, records, accepted) => {
    const library = libraryOf(libraryCount).map((m) => ({ ...m, group: "G" }));
    expect(planFile(library, swarmFile(group("G", ...records))).ok).toBe(accepted);
  });
});
