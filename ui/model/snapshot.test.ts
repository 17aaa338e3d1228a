import { describe, expect, it } from "vitest";
import type { StepBody } from "../formats";
import { defaultConfig, newMacro } from "./defaults";
import { withStepIds } from "./ids";
import { restoreSnapshot, STEPS_PER_PIECE, takeSnapshot, type Snapshot } from "./snapshot";
import type { Config } from "./types";

const taps = (count: number): StepBody[] =>
  Array.from({ length: count }, (_, i) => (i % 2 === 0 ? { t: "key", code: "KeyA", down: i % 4 === 0 } : { t: "delay", ms: i }));

function configWith(lengths: readonly number[]): Config {
  const cfg = defaultConfig();
  cfg.macros = lengths.map((n, i) => ({ ...newMacro(), name: `M${i}`, steps: withStepIds(taps(n)) }));
  return cfg;
}

const asJson = (cfg: Config): unknown => JSON.parse(JSON.stringify(cfg));

// Each change is snapshotted after the one before, as the undo history takes them: what
// a snapshot gives back is the configuration of its time, whatever it shares.
const CHANGES: ReadonlyArray<[string, (cfg: Config) => void]> = [
  ["a delay in the second piece", (cfg) => void ((cfg.macros[4]!.steps[STEPS_PER_PIECE + 1] as { ms: number }).ms = 999)],
  ["a step deleted, moving every piece after it", (cfg) => void cfg.macros[4]!.steps.splice(3, 1)],
  ["a step added at a piece's end", (cfg) => void cfg.macros[2]!.steps.push(...withStepIds([{ t: "delay", ms: 5 }]))],
  ["macros reordered and one deleted", (cfg) => void (cfg.macros = [cfg.macros[4]!, cfg.macros[0]!, cfg.macros[2]!])],
  ["a macro renamed and a profile changed", (cfg) => {
    cfg.macros[0]!.name = "Renamed";
    cfg.profiles[1]!.name = "Other";
  }],
];

describe("undo snapshots", () => {
  it("give back each configuration of a run of changes, macros of 0, 1, 32, 33 and 70 steps", () => {
    const cfg = configWith([0, 1, STEPS_PER_PIECE, STEPS_PER_PIECE + 1, 70]);
    const taken: Array<[Snapshot, unknown]> = [];
    let previous: Snapshot | null = null;
    for (const [, change] of [["as loaded", () => {}] as const, ...CHANGES]) {
      change(cfg);
      previous = takeSnapshot(cfg, previous);
      taken.push([previous, asJson(cfg)]);
    }
    for (const [snapshot, then] of taken) expect(restoreSnapshot(snapshot)).toEqual(then);
  });
});
