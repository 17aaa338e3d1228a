// @vitest-environment happy-dom
import { afterEach, expect, test, vi } from "vitest";
import { listenForRecording } from "./recorder";

afterEach(() => vi.restoreAllMocks());

test("each input carries its event's own time, not the time it is heard after other work", () => {
  const heard: Array<[string, number]> = [];
  const off = listenForRecording(window, (input, at) => heard.push([input.kind, at]));
  const now = vi.spyOn(performance, "now");
  now.mockReturnValue(1000);
  const press = new KeyboardEvent("keydown", { code: "KeyA", bubbles: true });
  now.mockReturnValue(1123);
  const release = new KeyboardEvent("keyup", { code: "KeyA", bubbles: true });
  now.mockReturnValue(5000); // a render ran before they were handled
  window.dispatchEvent(press);
  window.dispatchEvent(release);
  off();
  expect(heard).toEqual([
    ["key", 1000],
    ["key", 1123],
  ]);
});
