// @vitest-environment happy-dom
import { expect, test } from "vitest";
import { h } from "./h";
import { memo } from "./memo";
import { draw } from "./mount";

test("a part is drawn again only when one of its inputs changed, and keeps its elements meanwhile", () => {
  const region = document.createElement("div");
  let draws = 0;
  const render = (inputs: unknown[], text: string) =>
    draw(region, memo(inputs, () => (draws++, h("p", null, text))));
  render([1, "a"], "first");
  const shown = region.firstElementChild;
  render([1, "a"], "second");
  expect([draws, region.textContent, region.firstElementChild]).toEqual([1, "first", shown]);
  render([2, "a"], "third");
  expect([draws, region.textContent, region.firstElementChild]).toEqual([2, "third", shown]);
});
