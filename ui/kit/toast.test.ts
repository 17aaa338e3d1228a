// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { Toaster } from "./toast";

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
