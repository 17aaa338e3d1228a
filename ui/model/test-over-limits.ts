// Configuration files the host could not save once imported, each with the reason an
// import gives: small files all, as a careless or hostile one can be.
import type { ConfigLimitProblem } from "./config-limits";

const nestedArrays = (levels: number) => "[".repeat(levels) + "]".repeat(levels);

/** A binding holding 300 nested arrays among its action's members. */
const deepBinding = JSON.stringify({ profiles: [{ bindings: { right: { primary: { kind: "fn", id: "mouse.right", x: "@" } } } }] })
  .replace('"@"', nestedArrays(300));

/** 2000 steps each carrying a 50-deep member: some hundreds of KiB as sent, over 8 MiB indented. */
const wideSteps = JSON.stringify({
  profiles: [],
  macros: [{ id: "m1", steps: Array.from({ length: 2000 }, () => ({ t: "delay", ms: 1, x: "@" })) }],
}).replaceAll('"@"', nestedArrays(50));

export const OVER_LIMIT_FILES: ReadonlyArray<[ConfigLimitProblem, string]> = [
  ["nested too deeply", deepBinding],
  ["too large", wideSteps],
];
