// @vitest-environment happy-dom
import { describe, expect, test, vi } from "vitest";
import { button, setBusy } from "./buttons";
import { card, statusDot } from "./display";
import { foldMatch, foldText } from "./fold";
import type { El } from "./h";
import { draw, mount } from "./mount";
import { element as h } from "./test-elements";
import { ACTION_GROUPS, BUTTONS, DISABLE_FUNCTION } from "../formats";
import { ICON_NAMES, installIcons, isIconName } from "./icons";
import { segmented } from "./segmented";
import { isTyping } from "./typing";

const make = <E extends Element = HTMLElement>(el: El): E => mount<E>(el);

describe("typing test", () => {
  const editable = h("div", { contentEditable: "true" });
  test.each([
    ["a text field", h("input", { type: "text" }), true],
    ["a search field", h("input", { type: "search" }), true],
    ["a number field", h("input", { type: "number" }), true],
    ["a text area", h("textarea"), true],
    ["an editable element", editable, true],
    ["a checkbox", h("input", { type: "checkbox" }), false],
    ["a radio", h("input", { type: "radio" }), false],
    ["a range", h("input", { type: "range" }), false],
    ["an input button", h("input", { type: "button" }), false],
    ["a button", h("button"), false],
    ["nothing", null, false],
  ])("%s", (_, target, expected) => {
    document.body.append(editable);
    expect(isTyping(target)).toBe(expected);
  });
});

test.each([
  ["Élan Vital", "elan", true],
  ["Déjà vu", "DEJA", true],
  ["Profil réglé", "rég", true],
  ["Macro 1", "macro 2", false],
])("folding: %j contains %j → %s", (text, query, expected) => {
  expect(foldMatch(text, query)).toBe(expected);
});

test("folding drops the combining marks and lower-cases", () => {
  expect(foldText("Ça Marche À L'Été")).toBe("ca marche a l'ete");
});

test("the icon sprite goes in once and holds every icon", () => {
  installIcons();
  installIcons();
  expect(document.querySelectorAll("#qs-icons")).toHaveLength(1);
  expect([...document.querySelectorAll("#qs-icons symbol")].map((s) => s.id)).toEqual(ICON_NAMES.map((n) => `i-${n}`));
});

test("every icon the action catalogue and the buttons name is in the sprite", () => {
  const named = [
    DISABLE_FUNCTION.icon,
    ...BUTTONS.map((b) => b.icon),
    ...ACTION_GROUPS.flatMap((g) => [g.icon, ...g.functions.map((f) => f.icon)]),
  ];
  expect(named.filter((n) => !isIconName(n))).toEqual([]);
});

test("segmented: arrows wrap over enabled items; only a new value is reported", () => {
  const onChange = vi.fn();
  const group = make(segmented({
    items: [
      { value: "a", label: "A" },
      { value: "b", label: "B", disabled: "not now" },
      { value: "c", label: "C" },
    ],
    value: "a",
    onChange,
  }));
  document.body.replaceChildren(group);
  const [a, b, c] = group.querySelectorAll("button");
  expect([a!.getAttribute("aria-pressed"), b!.title, b!.disabled]).toEqual(["true", "not now", true]);
  a!.focus();
  a!.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));
  expect(document.activeElement).toBe(c);
  c!.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));
  expect(document.activeElement).toBe(a);
  a!.click();
  c!.click();
  expect(onChange.mock.calls).toEqual([["c"]]);
});

test("a folding card announces its state and reports each toggle", () => {
  const onToggle = vi.fn();
  const el = make(card({ id: "timing", title: "Timing", body: "content", onToggle }));
  const head = el.querySelector("button")!;
  const body = el.querySelector<HTMLElement>(`#${head.getAttribute("aria-controls")}`)!;
  expect([head.getAttribute("aria-expanded"), body.hidden]).toEqual(["true", false]);
  head.click();
  expect([head.getAttribute("aria-expanded"), body.hidden]).toEqual(["false", true]);
  head.click();
  expect(onToggle.mock.calls).toEqual([[true], [false]]);
});

test("a card's head names the same body at every render", () => {
  const region = document.createElement("div");
  const ids = [1, 2].map(() => {
    draw(region, card({ id: "timing", title: "Timing", body: "content" }));
    return region.querySelector("button")!.getAttribute("aria-controls");
  });
  expect([ids[0] === ids[1], region.querySelector(`#${ids[0]}`)?.classList.contains("card-body")]).toEqual([true, true]);
});

test("a busy button shows the text with its icon spinning, and is restored", () => {
  const el = make<HTMLButtonElement>(button({ label: "Check", icon: "download" }));
  const before = el.innerHTML;
  const restore = setBusy(el, "Checking…");
  expect([el.textContent, el.querySelector("svg")!.classList.contains("spin"), el.getAttribute("aria-busy")]).toEqual([
    "Checking…",
    true,
    "true",
  ]);
  restore();
  expect([el.innerHTML, el.classList.contains("busy")]).toEqual([before, false]);
});

test("a busy button without an icon spins the refresh icon", () => {
  const el = make<HTMLButtonElement>(button({ label: "Check" }));
  setBusy(el, "Checking…");
  expect([el.textContent, el.querySelector("svg")?.classList.contains("spin")]).toEqual(["Checking…", true]);
});

test("a disabled button shows its reason as the tooltip", () => {
  const el = make<HTMLButtonElement>(button({ label: "Restore", title: "Restore the mouse", disabled: "Turn writing on first" }));
  expect([el.disabled, el.title]).toEqual([true, "Turn writing on first"]);
});

test("a pulsing status dot keeps the clock's phase when it is made again", () => {
  vi.useFakeTimers();
  vi.setSystemTime(12_000 + 300);
  const first = make(statusDot("sync"));
  vi.setSystemTime(12_000 + 1500);
  const again = make(statusDot("sync"));
  vi.useRealTimers();
  expect([first.style.animationDelay, again.style.animationDelay]).toEqual(["-300ms", "-300ms"]);
  expect(make(statusDot("ok")).style.animationDelay).toBe("");
});

test("a pulsing dot kept by a render keeps its style, and starts in phase again after a pause", () => {
  const region = document.createElement("div");
  const delayAt = (ms: number, kind: "sync" | "ok") => {
    vi.setSystemTime(12_000 + ms);
    draw(region, statusDot(kind));
    return region.querySelector<HTMLElement>(".dot")!.style.animationDelay;
  };
  vi.useFakeTimers();
  const delays = [delayAt(300, "sync"), delayAt(700, "sync"), delayAt(900, "ok"), delayAt(1100, "sync")];
  vi.useRealTimers();
  expect(delays).toEqual(["-300ms", "-300ms", "", "-1100ms"]);
});
