import { describe, expect, test } from "vitest";
import type { SwarmMacro } from "../../formats";
import { newMacro } from "../../model";
import { planSwarmImport } from "./swarm-plan";

const read = (group: string, name: string): SwarmMacro => ({
  name,
  group,
  steps: [{ t: "key", code: "KeyA", down: true }, { t: "delay", ms: 20 }],
  playback: { mode: "repeat", count: 3, gapMs: 40 },
});

describe("planSwarmImport", () => {
  const library = [{ ...newMacro(), group: "Jeux", name: "Fire" }];

  test("skips only macros whose group and name both match a library macro", () => {
    const plan = planSwarmImport(library, [read("Jeux", "Fire"), read("Jeux", "fire"), read("Swarm", "Fire"), read("Jeux", "Fire ")]);
    expect(plan.skipped).toBe(1);
    expect(plan.added.map((m) => [m.group, m.name])).toEqual([["Jeux", "fire"], ["Swarm", "Fire"], ["Jeux", "Fire "]]);
  });

  test("twins inside one file are both added, with fresh ids, device playback and the read steps", () => {
    const { added } = planSwarmImport([], [read("G", "A"), read("G", "A")]);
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
