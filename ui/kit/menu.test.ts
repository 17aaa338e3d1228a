// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { closeFloating, floatingOpen, openPopover, refreshFloatingAnchor } from "./floating";
import { h } from "./h";
import { draw } from "./mount";
import { element } from "./test-elements";
import { openMenu, type MenuEntry } from "./menu";
import { placeFloating } from "./place";

describe("placement", () => {
  const view = { width: 1000, height: 700 };
  const size = { width: 220, height: 150 };
  const box = (left: number, top: number, width = 80, height = 26) => ({ left, top, right: left + width, bottom: top + height });

  test.each([
    ["below, left-aligned", box(100, 100), "start", { left: 100, top: 132, above: false }],
    ["below, right-aligned", box(300, 100), "end", { left: 160, top: 132, above: false }],
    ["above near the bottom edge", box(100, 600), "start", { left: 100, top: 444, above: true }],
    ["kept 8 px inside the right edge", box(950, 100), "start", { left: 772, top: 132, above: false }],
    ["kept 8 px inside the left edge", box(0, 100, 40), "end", { left: 8, top: 132, above: false }],
    ["too tall for either side: below, cut to the room there", box(100, 20, 80, 540), "start", { left: 100, top: 566, above: false, maxHeight: 126 }],
    ["too tall for either side: above, cut to the room there", box(100, 120, 80, 470), "start", { left: 100, top: 8, above: true, maxHeight: 106 }],
  ] as const)("%s", (_, anchor, align, expected) => {
    expect(placeFloating(anchor, size, view, align)).toEqual(expected);
  });
});

let region: HTMLElement;
let anchor: HTMLButtonElement;
const ran: string[] = [];
const entries: MenuEntry[] = [
  { header: "Profile" },
  { label: "one", checked: true, run: () => ran.push("one") },
  { label: "two", checked: false, disabled: true, run: () => ran.push("two") },
  { separator: true },
  { label: "three", icon: "pencil", hint: "F2", run: () => ran.push("three") },
  { label: "four", danger: true, run: () => ran.push(`four, menu open: ${floatingOpen()}`) },
];

const row = () => h("div", { class: "row" }, "Row", h("button", { "data-control": "row-menu" }, "…"));

const key = (k: string): void => {
  document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true }));
};
const focusedLabel = (): string | null | undefined => document.activeElement?.querySelector(".menu-label")?.textContent;

beforeEach(() => {
  vi.useFakeTimers();
  ran.length = 0;
  document.body.replaceChildren();
  region = element("div");
  document.body.append(region);
  draw(region, row());
  anchor = region.querySelector("button")!;
  anchor.focus();
});
afterEach(() => {
  closeFloating();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

test("opens above an anchor near the window's bottom edge", () => {
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
    if (this.classList.contains("menu")) return new DOMRect(0, 0, 220, 200);
    return new DOMRect(40, window.innerHeight - 40, 80, 26);
  });
  const menu = openMenu(anchor, entries)!;
  expect(menu.classList.contains("above")).toBe(true);
  expect(menu.style.top).toBe(`${window.innerHeight - 40 - 6 - 200}px`);
});

test("keys move among enabled items with wrap-around; Escape returns focus to the anchor", () => {
  openMenu(anchor, entries);
  const moves = ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowUp", "End", "Home"].map((k) => {
    key(k);
    return focusedLabel();
  });
  expect(moves).toEqual(["three", "four", "one", "four", "four", "one"]);
  key("Escape");
  expect(floatingOpen()).toBe(false);
  expect(document.activeElement).toBe(anchor);
});

test("Tab closes the menu and hands focus back to the anchor", () => {
  openMenu(anchor, entries);
  key("Tab");
  expect(floatingOpen()).toBe(false);
  expect(document.activeElement).toBe(anchor);
});

test("choosing an item closes the menu first, then runs it", () => {
  const menu = openMenu(anchor, entries)!;
  [...menu.querySelectorAll<HTMLElement>(".menu-item")].at(-1)!.click();
  expect(ran).toEqual(["four, menu open: false"]);
  expect(document.activeElement).toBe(anchor);
});

test("check items keep their mark's space; the row holding the anchor is marked, also after a render", () => {
  const menu = openMenu(anchor, entries)!;
  expect([...menu.querySelectorAll(".menu-item")].map((i) => i.getAttribute("aria-checked"))).toEqual([
    "true",
    "false",
    null,
    null,
  ]);
  expect(region.querySelector(".row")!.hasAttribute("data-menu-open")).toBe(true);
  draw(region, row());
  refreshFloatingAnchor();
  expect(region.querySelector(".row")!.hasAttribute("data-menu-open")).toBe(true);
  expect(anchor.getAttribute("aria-expanded")).toBe("true");
  draw(region, h("p", null, "row gone"));
  refreshFloatingAnchor();
  expect(floatingOpen()).toBe(false);
});

test("an outside press closes once the opening press is over; one menu or popover at a time", () => {
  const outside = element("div");
  document.body.append(outside);
  openMenu(anchor, entries);
  outside.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
  expect(floatingOpen()).toBe(true);
  vi.advanceTimersByTime(0);
  anchor.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
  expect(floatingOpen()).toBe(true);
  outside.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
  expect(floatingOpen()).toBe(false);
  expect(region.querySelector(".row")!.hasAttribute("data-menu-open")).toBe(false);

  openMenu(anchor, entries);
  const popover = openPopover(outside, h("button", null, "Install"), { label: "Update" })!;
  expect(document.querySelectorAll(".menu")).toHaveLength(0);
  expect(document.activeElement).toBe(popover.querySelector("button"));
  expect(openPopover(outside, "again", { label: "Update" })).toBeNull();
  expect(floatingOpen()).toBe(false);
});
