import { describe, expect, it } from "vitest";
import { FIRST_ROWS, stepWindow } from "./step-window";

describe("the rows drawn of a step list", () => {
  it.each([
    ["not laid out yet", 200, null, { first: 0, end: FIRST_ROWS }],
    ["a short list", 11, null, { first: 0, end: 11 }],
    ["the top in sight", 200, { top: -300, height: 600 }, { first: 0, end: 15 }],
    ["the middle: the rows in sight and six on each side", 200, { top: 3600, height: 600 }, { first: 94, end: 123 }],
    ["the end", 200, { top: 7000, height: 600 }, { first: 188, end: 200 }],
    ["the list scrolled away above", 200, { top: -2000, height: 600 }, { first: 0, end: 0 }],
  ] as const)("%s", (_, count, view, expected) => {
    expect(stepWindow(count, view)).toEqual(expected);
  });
});
