// @vitest-environment happy-dom
import { beforeEach, expect, test } from "vitest";
import { h } from "./h";
import { rebuild, rebuildAll } from "./rebuild";

let region: HTMLElement;
let outside: HTMLInputElement;

function view(name = "Profile 1"): HTMLElement[] {
  const list = h("div", { "data-keep-scroll": "list" }, h("div", { style: { height: "2000px" } }));
  return [
    h("input", { type: "text", value: name, "data-keep": "name" }),
    h("input", { type: "text", value: "12.5", "data-keep": "box", "data-draft": true }),
    h("input", { type: "text", value: "no name" }),
    list,
  ];
}

beforeEach(() => {
  document.body.replaceChildren();
  region = h("div", { "data-keep-scroll": "region" }, view());
  outside = h("input", { type: "text" });
  document.body.append(region, outside);
});

const field = (keep: string): HTMLInputElement => region.querySelector(`[data-keep="${keep}"]`)!;

test("focus and selection come back on the new element with the same data-keep name", () => {
  const old = field("name");
  old.focus();
  old.setSelectionRange(2, 5, "backward");
  rebuild(region, view("Profile 1 renamed"));
  const now = field("name");
  expect(now).not.toBe(old);
  expect(document.activeElement).toBe(now);
  expect([now.value, now.selectionStart, now.selectionEnd, now.selectionDirection]).toEqual([
    "Profile 1 renamed",
    2,
    5,
    "backward",
  ]);
});

test("every data-keep-scroll element, the region included, keeps its scroll position", () => {
  region.scrollTop = 30;
  region.querySelector<HTMLElement>("[data-keep-scroll=list]")!.scrollTop = 120;
  rebuild(region, view());
  expect([region.scrollTop, region.querySelector<HTMLElement>("[data-keep-scroll=list]")!.scrollTop]).toEqual([30, 120]);
});

test("a field that applies on leaving keeps the text being typed", () => {
  field("box").focus();
  field("box").value = "12,";
  rebuild(region, view());
  expect([field("box").value, document.activeElement]).toEqual(["12,", field("box")]);
});

test.each([
  ["focus outside the region stays where it is", () => outside, () => outside],
  ["a focused element without a name is not restored", () => region.querySelectorAll("input")[2]!, () => document.body],
])("%s", (_, before, after) => {
  before().focus();
  rebuild(region, view());
  expect(document.activeElement).toBe(after());
});

test("several regions at once: each keeps its focus, selection and scroll, read before any of them changes", () => {
  const second = h("div", null, view());
  document.body.append(second);
  region.scrollTop = 40;
  const old = second.querySelector<HTMLInputElement>("[data-keep=name]")!;
  old.focus();
  old.setSelectionRange(1, 3);
  rebuildAll([
    [region, view("A")],
    [second, view("Bravo")],
  ]);
  const now = second.querySelector<HTMLInputElement>("[data-keep=name]")!;
  expect([region.scrollTop, field("name").value, document.activeElement, now.value, now.selectionStart, now.selectionEnd]).toEqual([
    40, "A", now, "Bravo", 1, 3,
  ]);
});
