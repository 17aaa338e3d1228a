import { expect, test } from "vitest";
import { frameLoop } from "./frame-loop";

test("a frame draws once: the first change right after its task, the others of that frame at the next one", () => {
  const tasks: Array<() => void> = [];
  const frames: Array<() => void> = [];
  const run = (queue: Array<() => void>) => queue.splice(0).forEach((f) => f());
  let renders = 0;
  const loop = frameLoop(() => renders++, { soon: (f) => void tasks.push(f), nextFrame: (f) => void frames.push(f) });

  loop.schedule();
  loop.schedule();
  expect(renders).toBe(0);
  run(tasks);
  expect(renders).toBe(1);

  loop.schedule();
  loop.schedule();
  run(tasks);
  expect(renders).toBe(1); // drawn once in this frame already
  run(frames);
  expect(renders).toBe(2);

  run(frames); // a frame with nothing asked for
  loop.schedule();
  loop.flush();
  run(tasks);
  run(frames);
  expect(renders).toBe(3);
});
