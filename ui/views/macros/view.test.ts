// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeFloating } from "../../kit";
import { defaultConfig, newMacro, type Config, type Macro } from "../../model";
import { createActions } from "../../shell/actions";
import { createRenderer } from "../../shell/render";
import { findSkeleton } from "../../shell/skeleton";
import { mountSkeleton, testContext, type TestContext } from "../../shell/test-shell";
import { PLUGS } from "..";

let ctx: TestContext;

const macro = (name: string, group: string, steps: Macro["steps"] = []): Macro => ({ ...newMacro(), name, group, steps });

function start(cfg: Config): void {
  mountSkeleton();
  ctx = testContext(cfg);
  const renderer = createRenderer(findSkeleton(), ctx, createActions(ctx, PLUGS), PLUGS);
  ctx.store.subscribe(renderer.render);
  ctx.store.setUi({ ws: "macros" });
}

const $ = <E extends Element = HTMLElement>(selector: string) => document.querySelector<E>(selector);
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((el) => el.textContent!.trim());
const toastText = () => $("#toasts .toast:not(.leaving) .toast-msg")?.textContent;

beforeEach(() => vi.useFakeTimers());
afterEach(async () => {
  PLUGS.views.macros.stop?.();
  closeFloating();
  await vi.advanceTimersByTimeAsync(30_000);
  vi.useRealTimers();
});

// A whole window is drawn at each change: the first test also pays for warming up.
describe("the library", { timeout: 15_000 }, () => {
  const library = () => {
    const cfg = defaultConfig();
    cfg.macros = [macro("Fire", "Jeux"), macro("Écran", "Bureau"), macro("Reload", "Jeux")];
    start(cfg);
  };

  it("draws a header per group, and a folded group hides its rows", () => {
    library();
    expect(texts(".mac-group-name")).toEqual(["Jeux", "Bureau"]);
    $<HTMLButtonElement>(".mac-group-toggle[aria-label='Jeux']")!.click();
    expect(ctx.store.ui.foldedGroups).toEqual(["Jeux"]);
    expect(texts(".mac-row-name")).toEqual(["Écran"]);
  });

  it("filters without accents mattering, says when nothing matches, and Escape clears the filter", () => {
    library();
    const type = (text: string) => {
      const filter = $<HTMLInputElement>("[data-control='mac-filter']")!;
      filter.value = text;
      filter.dispatchEvent(new Event("input"));
    };
    type("ecr");
    expect([texts(".mac-row-name"), texts(".mac-group-name")]).toEqual([["Écran"], []]);
    type("zz");
    expect(texts(".mac-list-note")).toEqual(["Nothing matches “zz”."]);
    $("[data-control='mac-filter']")!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    expect(ctx.store.ui.macroQuery).toBe("");
  });

  it("says when the library is empty, and New macro adds one and selects it", () => {
    const cfg = defaultConfig();
    cfg.macros = [];
    start(cfg);
    expect(texts(".mac-list-note")).toEqual(["No macro yet."]);
    expect($("#stage .empty-title")!.textContent).toBe("No macro selected");
    $<HTMLButtonElement>("[data-control='mac-new']")!.click();
    expect(texts(".mac-row[aria-selected='true'] .mac-row-name")).toEqual(["New macro"]);
    expect($("#stage .empty-title")!.textContent).toBe("Empty macro");
  });
});

describe("the properties", { timeout: 15_000 }, () => {
  it("reports what the mouse cannot play, in the tone of the worst issue", () => {
    const cfg = defaultConfig();
    cfg.macros = [macro("Scroll", "Quillspark", [{ id: "s1", t: "wheel", dir: "up" }])];
    start(cfg);
    expect($(".mac-mem-sum")!.className).toContain("tone-bad");
    expect(texts(".mac-issues .notice")).toEqual(["1 wheel step(s): the mouse firmware cannot play them (skipped).", "No playable event."]);
    expect([...document.querySelectorAll(".mac-issues .notice")].map((n) => n.className)).toEqual([
      "notice notice-danger", "notice notice-warn",
    ]);
    expect($<HTMLButtonElement>("[data-control='mac-copy-hex']")!.disabled).toBe(true);
  });

  it("shows the event stream in lines of twelve bytes and copies it whole", async () => {
    const cfg = defaultConfig();
    const taps = ["KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH"].flatMap((code, i) => [
      { id: `d${i}`, t: "key" as const, code, down: true },
      { id: `w${i}`, t: "delay" as const, ms: 20 },
      { id: `u${i}`, t: "key" as const, code, down: false },
    ]);
    cfg.macros = [macro("Taps", "Quillspark", taps)];
    start(cfg);
    const lines = texts(".mac-hex > div");
    const copied = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { value: { writeText: copied }, configurable: true });
    $<HTMLButtonElement>("[data-control='mac-copy-hex']")!.click();
    await vi.advanceTimersByTimeAsync(0);
    expect(lines.length).toBeGreaterThan(1);
    expect(lines.slice(0, -1).map((line) => line.split(" ").length)).toEqual(lines.slice(1).map(() => 12));
    expect(copied).toHaveBeenCalledWith(lines.join(" "));
    expect(toastText()).toBe("Hex copied");
  });

  it("Show goes to the button in Assignment, on its profile and layer", () => {
    const cfg = defaultConfig();
    const id = cfg.macros[0]!.id;
    cfg.profiles[2]!.bindings.wheelClick.shift = { kind: "macro", macroId: id };
    start(cfg);
    expect(texts(".mac-use-text")).toEqual(["Left button ES · Profile 1", "Wheel click ES · Profile 3"]);
    [...document.querySelectorAll<HTMLButtonElement>(".mac-use button")][1]!.click();
    expect(ctx.store.cfg.activeProfileId).toBe(cfg.profiles[2]!.id);
    expect(ctx.store.ui).toMatchObject({ ws: "assign", layer: "shift", selBtn: "wheelClick" });
  });

  it("deletes an unused macro with a plain toast, selects the first one, and Undo brings it back", () => {
    const cfg = defaultConfig();
    cfg.macros.push(macro("Spare", "Quillspark"));
    start(cfg);
    ctx.store.setUi({ selMacro: cfg.macros[1]!.id });
    $<HTMLButtonElement>("[data-control='mac-delete']")!.click();
    expect(toastText()).toBe("Macro “Spare” deleted");
    expect($("#toasts .toast")!.className).not.toContain("toast-warn");
    expect(ctx.store.ui.selMacro).toBe(cfg.macros[0]!.id);
    $<HTMLButtonElement>("#toasts .toast button")!.click();
    expect(texts(".mac-row-name")).toEqual([cfg.macros[0]!.name, "Spare"]);
  });

  it("the deleted toast's Undo takes back nothing once the deletion is no longer the latest change", () => {
    const cfg = defaultConfig();
    cfg.macros.push(macro("Spare", "Quillspark"));
    start(cfg);
    ctx.store.updateMacro(cfg.macros[0]!.id, { name: "Burst" });
    ctx.store.setUi({ selMacro: cfg.macros[1]!.id });
    $<HTMLButtonElement>("[data-control='mac-delete']")!.click();
    const undo = $<HTMLButtonElement>("#toasts .toast button")!;
    ctx.store.undo(); // Ctrl+Z brings Spare back
    undo.click();
    expect(texts(".mac-row-name")).toEqual(["Burst", "Spare"]);
  });

  it("renames on a trimmed new name and reverts an empty one", () => {
    start(defaultConfig());
    const field = () => $<HTMLInputElement>("#insp-head .mac-name")!;
    const typeAndLeave = (text: string) => {
      field().focus();
      field().value = text;
      field().dispatchEvent(new Event("input"));
      field().blur();
    };
    typeAndLeave("  Burst  ");
    expect(ctx.store.macro(ctx.store.ui.selMacro!)!.name).toBe("Burst");
    typeAndLeave(" ");
    expect([field().value, ctx.store.canUndo()]).toEqual(["Burst", true]);
    ctx.store.undo();
    expect(ctx.store.canUndo()).toBe(false);
  });
});
