import { describe, expect, it } from "vitest";
import { createDeviceQueue } from "./queue";

describe("device queue", () => {
  it("starts a job at once when empty, and each later one only after the one before has ended", async () => {
    const queue = createDeviceQueue();
    const seen: string[] = [];
    let finishFirst!: () => void;
    const first = queue.run(async () => {
      seen.push("first starts");
      await new Promise<void>((resolve) => (finishFirst = resolve));
      seen.push("first ends");
      throw new Error("no ACK");
    });
    expect(seen).toEqual(["first starts"]);
    const second = queue.run(async () => void seen.push("second"));
    const third = queue.run(async () => void seen.push("third"));
    expect(queue.size).toBe(3);
    await Promise.resolve();
    expect(seen).toEqual(["first starts"]);
    finishFirst();
    await expect(first).rejects.toThrow("no ACK");
    await Promise.all([second, third]);
    expect(seen).toEqual(["first starts", "first ends", "second", "third"]);
  });

  it("goes on after a job that throws before its first wait", async () => {
    const queue = createDeviceQueue();
    const failing = queue.run(() => {
      throw new Error("bad arguments");
    });
    await expect(failing).rejects.toThrow("bad arguments");
    expect(await queue.run(async () => 7)).toBe(7);
    await Promise.resolve();
    expect(queue.size).toBe(0);
  });
});
