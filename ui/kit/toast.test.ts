// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { Toaster, type ToastCondition } from "./toast";

let column: HTMLElement;
let toaster: Toaster;

beforeEach(() => {
  vi.useFakeTimers();
  document.body.replaceChildren();
  column = document.createElement("div");
  document.body.append(column);
  toaster = new Toaster(() => column);
});
afterEach(() => vi.useRealTimers());

const onScreen = (): string[] => [...column.querySelectorAll(".toast-msg")].map((e) => e.textContent ?? "");
const toastEl = (): HTMLElement => column.querySelector(".toast")!;

/** Runs the clock for two minutes and lists every toast shown on the way. */
function drain(): string[] {
  const seen: string[] = [];
  let last: Element | null = null;
  for (let ms = 0; ms < 120_000; ms += 100) {
    const el = column.querySelector(".toast");
    if (el && el !== last) seen.push(el.textContent ?? "");
    last = el;
    vi.advanceTimersByTime(100);
  }
  return seen;
}

describe("queue", () => {
  test("the same message three times in a row shows once", () => {
    for (let i = 0; i < 3; i++) toaster.show("Saved");
    expect(drain()).toEqual(["Saved"]);
  });

  test("a message already waiting is not queued twice", () => {
    toaster.show("a");
    toaster.show("b");
    toaster.show("b");
    expect(drain()).toEqual(["a", "b"]);
  });

  test("seven toasts: the first shows, the five most recent of the others wait", () => {
    for (const m of ["1", "2", "3", "4", "5", "6", "7"]) toaster.show(m);
    expect(onScreen()).toEqual(["1"]);
    expect(drain()).toEqual(["1", "3", "4", "5", "6", "7"]);
  });

  test("toasts with the same message but their own keys are both shown", () => {
    toaster.show("Macro “New macro” deleted", { key: "change 1" });
    toaster.show("Macro “New macro” deleted", { key: "change 2" });
    toaster.show("Macro “New macro” deleted", { key: "change 2" });
    expect(drain()).toEqual(["Macro “New macro” deleted", "Macro “New macro” deleted"]);
  });

  test("dismissing a waiting toast removes it from the queue", () => {
    toaster.show("a");
    toaster.show("b").dismiss();
    toaster.show("c");
    expect(drain()).toEqual(["a", "c"]);
  });
});

describe("lifetime", () => {
  test.each([
    ["plain", undefined, 4500],
    ["with an action", { label: "Undo", run: () => {} }, 10_000],
  ])("%s: %d ms, then a 0.2 s fade before the next", (_, action, ms) => {
    toaster.show("first", { action });
    toaster.show("second");
    vi.advanceTimersByTime(ms - 1);
    expect(toastEl().classList.contains("leaving")).toBe(false);
    vi.advanceTimersByTime(1);
    expect(toastEl().classList.contains("leaving")).toBe(true);
    vi.advanceTimersByTime(199);
    expect(onScreen()).toEqual(["first"]);
    vi.advanceTimersByTime(1);
    expect(onScreen()).toEqual(["second"]);
  });

  test("hovering pauses; leaving restarts at 1.8 s", () => {
    toaster.show("a");
    toastEl().dispatchEvent(new MouseEvent("mouseenter"));
    vi.advanceTimersByTime(60_000);
    expect(onScreen()).toEqual(["a"]);
    toastEl().dispatchEvent(new MouseEvent("mouseleave"));
    vi.advanceTimersByTime(1799);
    expect(toastEl().classList.contains("leaving")).toBe(false);
    vi.advanceTimersByTime(201);
    expect(onScreen()).toEqual([]);
  });

  test("focus inside pauses; focus leaving restarts at 3 s and dismissing releases focus", () => {
    toaster.show("a", { action: { label: "Undo", run: () => {} } });
    const action = toastEl().querySelector("button")!;
    action.focus();
    vi.advanceTimersByTime(60_000);
    expect(onScreen()).toEqual(["a"]);
    action.blur();
    vi.advanceTimersByTime(2999);
    expect(toastEl().classList.contains("leaving")).toBe(false);
    vi.advanceTimersByTime(1);
    expect(toastEl().classList.contains("leaving")).toBe(true);
  });
});

test("Escape inside dismisses; the action runs and dismisses", () => {
  const run = vi.fn();
  toaster.show("Profile reset", { tone: "ok", action: { label: "Undo", run } });
  toaster.show("next");
  const action = toastEl().querySelector("button")!;
  action.focus();
  action.click();
  expect(run).toHaveBeenCalledOnce();
  expect(document.activeElement).not.toBe(action);
  vi.advanceTimersByTime(200);
  expect(onScreen()).toEqual(["next"]);
  toastEl().dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
  vi.advanceTimersByTime(200);
  expect(onScreen()).toEqual([]);
});

test("with reduced motion the next toast follows without the fade", () => {
  vi.spyOn(window, "matchMedia").mockReturnValue({ matches: true } as MediaQueryList);
  toaster.show("a").dismiss();
  toaster.show("b");
  vi.advanceTimersByTime(0);
  expect(onScreen()).toEqual(["b"]);
  vi.restoreAllMocks();
});

test("the icon follows the tone unless one is given", () => {
  const icons: string[] = [];
  for (const [tone, given] of [["ok"], ["warn"], ["bad"], [undefined], ["ok", "download"]] as const) {
    toaster.show(`${tone}${given}`, { tone, icon: given });
    icons.push(toastEl().querySelector("use")!.getAttribute("href")!);
    vi.advanceTimersByTime(4700);
  }
  expect(icons).toEqual(["#i-check", "#i-warn", "#i-warn", "#i-info", "#i-download"]);
});

describe("an action offered while a condition holds", () => {
  /** A condition the test sets, telling its listeners only when asked to. */
  function condition(): ToastCondition & { set(holds: boolean): void; tell(): void; listeners: Set<() => void> } {
    let holds = true;
    const listeners = new Set<() => void>();
    return {
      holds: () => holds,
      subscribe(listener) {
        listeners.add(listener);
        return () => void listeners.delete(listener);
      },
      set: (value) => void (holds = value),
      tell: () => listeners.forEach((l) => l()),
      listeners,
    };
  }
  const actionButton = () => toastEl().querySelector("button");

  test("is withdrawn when told the condition fails; the message stays, nothing runs", () => {
    const run = vi.fn();
    const offered = condition();
    toaster.show("a.exe → Profile 2", { action: { label: "Undo", run, offeredWhile: offered } });
    offered.tell();
    expect(actionButton()).not.toBeNull();
    offered.set(false);
    offered.tell();
    expect(actionButton()).toBeNull();
    expect(onScreen()).toEqual(["a.exe → Profile 2"]);
    offered.set(true);
    offered.tell();
    expect(actionButton()).toBeNull();
    expect(run).not.toHaveBeenCalled();
    expect(offered.listeners.size).toBe(0);
  });

  test("clicked once the condition failed unnoticed: withdrawn, not run, the toast stays", () => {
    const run = vi.fn();
    const offered = condition();
    toaster.show("deleted", { action: { label: "Undo", run, offeredWhile: offered } });
    offered.set(false);
    actionButton()!.click();
    expect(run).not.toHaveBeenCalled();
    expect(actionButton()).toBeNull();
    expect(toastEl().classList.contains("leaving")).toBe(false);
  });

  test("clicked while it holds: runs once, stops listening, dismisses", () => {
    const offered = condition();
    const run = vi.fn(() => offered.set(false));
    toaster.show("deleted", { action: { label: "Undo", run, offeredWhile: offered } });
    actionButton()!.click();
    expect(run).toHaveBeenCalledOnce();
    expect(offered.listeners.size).toBe(0);
    expect(toastEl().classList.contains("leaving")).toBe(true);
  });

  test("a waiting toast that lost its action shows without it, for a plain toast's time", () => {
    const offered = condition();
    toaster.show("first");
    toaster.show("second", { action: { label: "Undo", run: () => {}, offeredWhile: offered } });
    offered.set(false);
    offered.tell();
    vi.advanceTimersByTime(4700);
    expect(onScreen()).toEqual(["second"]);
    expect(actionButton()).toBeNull();
    vi.advanceTimersByTime(4499);
    expect(toastEl().classList.contains("leaving")).toBe(false);
    vi.advanceTimersByTime(1);
    expect(toastEl().classList.contains("leaving")).toBe(true);
  });

  test("one that fails before showing is never offered, and dropped or dismissed toasts stop listening", () => {
    const failed = condition();
    failed.set(false);
    toaster.show("late", { action: { label: "Undo", run: () => {}, offeredWhile: failed } });
    expect(actionButton()).toBeNull();
    expect(failed.listeners.size).toBe(0);

    const waiting = condition();
    toaster.show("waits", { action: { label: "Undo", run: () => {}, offeredWhile: waiting } }).dismiss();
    const dropped = condition();
    toaster.show("dropped", { action: { label: "Undo", run: () => {}, offeredWhile: dropped } });
    for (const m of ["1", "2", "3", "4", "5"]) toaster.show(m);
    expect([waiting.listeners.size, dropped.listeners.size]).toEqual([0, 0]);
  });

  test("withdrawn while focused: focus is released and the toast leaves 3 s later", () => {
    const offered = condition();
    toaster.show("deleted", { action: { label: "Undo", run: () => {}, offeredWhile: offered } });
    actionButton()!.focus();
    vi.advanceTimersByTime(60_000);
    offered.set(false);
    offered.tell();
    expect(document.activeElement).toBe(document.body);
    vi.advanceTimersByTime(2999);
    expect(toastEl().classList.contains("leaving")).toBe(false);
    vi.advanceTimersByTime(1);
    expect(toastEl().classList.contains("leaving")).toBe(true);
  });
});
