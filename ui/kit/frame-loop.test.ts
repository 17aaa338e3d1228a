import { expect, test } from "vitest";
import { frameLoop } from "./frame-loop";

test("changes asked for within a frame render once, at the frame; flushing renders now and leaves the frame nothing", () => {
  const frames: Array<() => void> = [];
  let renders = 0;
  const loop = frameLoop(() => renders++, (run) => void frames.push(run));
  loop.schedule();
  loop.schedule();
  loop.schedule();
  expect([renders, frames.length]).toEqual([0, 1]);
  frames.shift()!();
  expect(renders).toBe(1);

  loop.schedule();
  loop.flush();
  frames.shift()!();
  expect([renders, frames.length]).toEqual([2, 0]);
});
