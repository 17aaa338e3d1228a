import { describe, expect, it } from "vitest";
import { keyWaitOutcome } from "./key-wait";

describe("waiting for a key to add", () => {
  it.each([
    ["keydown", "KeyA", { code: "KeyA" }],
    ["keyup", "KeyA", "ignore"],
    ["keydown", "ShiftLeft", "ignore"],
    ["keyup", "ShiftLeft", { code: "ShiftLeft" }],
    ["keyup", "MetaRight", { code: "MetaRight" }],
    ["keydown", "Escape", "cancel"],
    ["keydown", "", "ignore"],
  ] as const)("%s %s → %o", (type, code, outcome) => {
    expect(keyWaitOutcome(type, code)).toEqual(outcome);
  });
});
