// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeFloating } from "../../kit";
import { createStore, newMacro, type Store } from "../../model";
import { MacroActivity } from "./activity";
import { RECORDING_ZONE } from "./recorder";

let store: Store;
let activity: MacroActivity;
let id: string;
const shortcuts = vi.fn();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "performance"] });
  store = createStore({ saveConfig: () => {} });
  store.load(null);
  store.addMacro(newMacro());
  id = store.ui.selMacro!;
  activity = new MacroActivity(store);
  shortcuts.mockClear();
  document.addEventListener("keydown", shortcuts);
});
afterEach(async () => {
  activity.stop();
  document.removeEventListener("keydown", shortcuts);
  closeFloating();
  await vi.runAllTimersAsync();
  vi.useRealTimers();
});

const key = (type: "keydown" | "keyup", code: string, init: KeyboardEventInit = {}) =>
  document.body.dispatchEvent(new KeyboardEvent(type, { code, key: code === "Escape" ? "Escape" : code, bubbles: true, cancelable: true, ...init }));
const tap = (code: string) => {
  key("keydown", code);
  vi.advanceTimersByTime(30);
  key("keyup", code);
};
const steps = () => store.macro(id)!.steps.map(({ id: _, ...step }) => step);

describe("recording", () => {
  it("swallows keys before the window's shortcuts, records them, and undoes as one step", () => {
    activity.recordDelays = false;
    activity.startRecording(id);
    tap("F2");
    tap("KeyZ");
    expect(shortcuts).not.toHaveBeenCalled();
    key("keydown", "Escape");
    expect(activity.recordingId()).toBeNull();
    expect(steps()).toEqual([
      { t: "key", code: "F2", down: true }, { t: "delay", ms: 20 }, { t: "key", code: "F2", down: false }, { t: "delay", ms: 20 },
      { t: "key", code: "KeyZ", down: true }, { t: "delay", ms: 20 }, { t: "key", code: "KeyZ", down: false },
    ]);
    key("keydown", "KeyA");
    expect(shortcuts).toHaveBeenCalledTimes(1);
    expect(store.undo()).toBe(true);
    expect(steps()).toEqual([]);
    expect(store.macro(id)).toBeDefined();
  });

  it("starts a new undo step after a change made elsewhere meanwhile, so one Undo never takes both", () => {
    activity.startRecording(id);
    tap("KeyA");
    store.setStartAtLogin(false);
    tap("KeyB");
    activity.stopRecording();
    store.undo();
    expect(steps().filter((s) => s.t === "key").map((s) => s.t === "key" && s.code)).toEqual(["KeyA", "KeyA"]);
    expect(store.cfg.startWithWindows).toBe(false);
  });

  it("takes buttons and the wheel inside the zone only, and keeps the context menu out of it", () => {
    const zone = document.body.appendChild(Object.assign(document.createElement("div"), { className: RECORDING_ZONE }));
    const outside = document.body.appendChild(document.createElement("button"));
    const fire = (target: Element, event: Event) => (target.dispatchEvent(event), event.defaultPrevented);
    const mouse = (type: string, button = 0) => new MouseEvent(type, { button, bubbles: true, cancelable: true });
    activity.recordDelays = false;
    activity.startRecording(id);
    const prevented = [
      fire(outside, mouse("mousedown")),
      fire(outside, mouse("mouseup")),
      fire(outside, new WheelEvent("wheel", { deltaY: 3, bubbles: true, cancelable: true })),
      fire(outside, mouse("contextmenu", 2)),
      fire(zone, mouse("mousedown", 2)),
      fire(zone, mouse("mouseup", 2)),
      fire(zone, new WheelEvent("wheel", { deltaX: -3, deltaY: 1, bubbles: true, cancelable: true })),
      fire(zone, mouse("contextmenu", 2)),
    ];
    expect(prevented).toEqual([false, false, false, false, true, true, true, true]);
    expect(steps()).toEqual([
      { t: "mouse", button: "right", down: true }, { t: "delay", ms: 20 }, { t: "mouse", button: "right", down: false },
      { t: "delay", ms: 20 }, { t: "wheel", dir: "left" },
    ]);
    zone.remove();
    outside.remove();
  });

  it("stops when its macro is deleted", () => {
    activity.startRecording(id);
    store.deleteMacro(id);
    tap("KeyA");
    expect(activity.recordingId()).toBeNull();
  });
});

describe("waiting for a key to add", () => {
  it("adds a key pressed with a modifier held alone, as press, 10 ms, release in one change", () => {
    activity.waitForKey(id);
    key("keydown", "ShiftLeft");
    key("keydown", "KeyQ", { shiftKey: true });
    key("keyup", "KeyQ");
    key("keyup", "ShiftLeft");
    expect(shortcuts).not.toHaveBeenCalled();
    expect(steps()).toEqual([{ t: "key", code: "KeyQ", down: true }, { t: "delay", ms: 10 }, { t: "key", code: "KeyQ", down: false }]);
    key("keydown", "KeyW");
    expect([steps().length, shortcuts.mock.calls.length]).toEqual([3, 1]);
    store.undo();
    expect(steps()).toEqual([]);
  });

  it("adds a modifier released alone, keeps waiting after its toast has gone, and Escape cancels", () => {
    activity.waitForKey(id);
    vi.advanceTimersByTime(10_000);
    key("keydown", "ControlRight");
    key("keyup", "ControlRight");
    expect(steps().map((s) => s.t === "key" && s.code)).toEqual(["ControlRight", false, "ControlRight"]);
    activity.waitForKey(id);
    key("keydown", "Escape");
    key("keydown", "KeyA");
    expect(steps()).toHaveLength(3);
    expect(shortcuts).toHaveBeenCalledTimes(1);
  });
});
