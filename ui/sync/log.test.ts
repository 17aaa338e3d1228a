import { expect, it } from "vitest";
import { createLog } from "./log";

it("stamps lines with the UTC time of day and keeps the last 400", () => {
  let at = Date.UTC(2025, 5, 1, 23, 59, 58, 7);
  const log = createLog(() => at++);
  for (let i = 0; i < 401; i++) log.add("ligne " + i);
  expect(log.lines()).toHaveLength(400);
  expect(log.lines()[0]).toBe("23:59:58.008  ligne 1");
  expect(log.lines().at(-1)).toBe("23:59:58.407  ligne 400");
});
