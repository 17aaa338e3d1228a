// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeFloating, floatingOpen, h, openMenu, openModal } from "../kit";
import { element } from "../kit/test-elements";
import type { ShellActions } from "./actions";
import { installShortcuts } from "./shortcuts";
import { testContext, type TestContext } from "./test-shell";

let ctx: TestContext;
let actions: { [K in keyof ShellActions]: ReturnType<typeof vi.fn> };
let remove: () => void;
const targets: Record<string, HTMLElement> = {};

beforeEach(() => {
  vi.useFakeTimers();
  ctx = testContext();
  actions = {
    switchWorkspace: vi.fn(), setLayer: vi.fn(), undo: vi.fn(), redo: vi.fn(), openOptions: vi.fn(), stopActivities: vi.fn(), importFiles: vi.fn(),
  };
  remove = installShortcuts(document, ctx.store, actions as unknown as ShellActions);
  targets.body = document.body;
  targets.field = element("input", { type: "text" });
  targets.checkbox = element("input", { type: "checkbox" });
  targets.button = element("button", null, "b");
  document.body.replaceChildren(targets.field, targets.checkbox, targets.button);
});
afterEach(() => {
  remove();
  closeFloating();
  vi.useRealTimers();
});

function press(target: EventTarget, init: KeyboardEventInit): KeyboardEvent {
  const e = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(e);
  return e;
}

/** The actions called, with their arguments. */
const called = () =>
  Object.entries(actions).flatMap(([name, fn]) => fn.mock.calls.map((args: unknown[]) => [name, ...args].join(" ")));

describe("global shortcuts", () => {
  it.each<[string, string, KeyboardEventInit, string[]]>([
    ["F2 while typing", "field", { key: "F2" }, ["switchWorkspace macros"]],
    ["F4", "body", { key: "F4" }, ["switchWorkspace tester"]],
    ["Shift+F2", "body", { key: "F2", shiftKey: true }, []],
    ["2 while typing types", "field", { key: "2", code: "Digit2" }, []],
    ["2", "body", { key: "2", code: "Digit2" }, ["setLayer shift"]],
    ["keypad 1", "button", { key: "1", code: "Numpad1" }, ["setLayer primary"]],
    ["2 on a checkbox", "checkbox", { key: "2", code: "Digit2" }, ["setLayer shift"]],
    ["Ctrl+2", "body", { key: "2", code: "Digit2", ctrlKey: true }, []],
    ["Ctrl+Z", "body", { key: "z", ctrlKey: true }, ["undo"]],
    ["Command+Z", "body", { key: "z", metaKey: true }, ["undo"]],
    ["Ctrl+Z while typing", "field", { key: "z", ctrlKey: true }, []],
    ["Ctrl+Alt+Z", "body", { key: "z", ctrlKey: true, altKey: true }, []],
    ["Ctrl+Y", "body", { key: "y", ctrlKey: true }, ["redo"]],
    ["Ctrl+Shift+Z", "body", { key: "Z", ctrlKey: true, shiftKey: true }, ["redo"]],
    ["Ctrl+Y while typing", "field", { key: "y", ctrlKey: true }, []],
    ["Ctrl+, while typing", "field", { key: ",", ctrlKey: true }, ["openOptions "]],
  ])("%s", (_, target, init, expected) => {
    const e = press(targets[target]!, init);
    expect(called()).toEqual(expected);
    expect(e.defaultPrevented).toBe(expected.length > 0);
  });

  it("leaves the layer keys alone outside Assignment", () => {
    ctx.store.setUi({ ws: "macros" });
    press(document.body, { key: "1", code: "Digit1" });
    expect(called()).toEqual([]);
  });

  it("does nothing at all while a modal dialog is open", () => {
    const dialog = openModal({ title: "Dialog" });
    for (const init of [{ key: "F2" }, { key: "z", ctrlKey: true }, { key: ",", ctrlKey: true }, { key: "2" }]) {
      press(document.activeElement!, init);
    }
    expect(called()).toEqual([]);
    dialog.close();
  });
});

describe("Escape", () => {
  it("closes the open menu first, then clears the selected button, then stops recording and playback", () => {
    ctx.store.setUi({ selBtn: "right" });
    openMenu(targets.button!, [{ label: "one", run: () => {} }]);
    targets.button!.focus();
    press(targets.button!, { key: "Escape" });
    expect([floatingOpen(), ctx.store.ui.selBtn, called()]).toEqual([false, "right", []]);
    press(document.body, { key: "Escape" });
    expect([ctx.store.ui.selBtn, called()]).toEqual([null, []]);
    press(document.body, { key: "Escape" });
    expect(called()).toEqual(["stopActivities"]);
  });

  it("leaves a menu's own Escape to the menu", () => {
    ctx.store.setUi({ selBtn: "right" });
    openMenu(targets.button!, [{ label: "one", run: () => {} }]);
    press(document.activeElement!, { key: "Escape" });
    expect([floatingOpen(), ctx.store.ui.selBtn]).toEqual([false, "right"]);
  });

  it("belongs to the field while typing, and to a control that handled it", () => {
    ctx.store.setUi({ selBtn: "right" });
    press(targets.field!, { key: "Escape" });
    targets.button!.addEventListener("keydown", (e) => e.preventDefault(), { once: true });
    press(targets.button!, { key: "Escape" });
    press(document.body, { key: "Escape", ctrlKey: true });
    expect([ctx.store.ui.selBtn, called()]).toEqual(["right", []]);
  });
});
