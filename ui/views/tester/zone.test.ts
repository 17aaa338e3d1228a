// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setLang, usePlatform } from "../../i18n";
import { draw } from "../../kit";
import { createStore, macroFromTemplate, type Store } from "../../model";
import { createTesterView } from "./index";

let store: Store;
let view: ReturnType<typeof createTesterView>;
let frames: Array<() => void>;
let renders: number;
let shortcuts: string[];
let shortcutsOff: AbortController;

const ctx = () => ({ store });
const $ = <E extends Element = HTMLElement>(selector: string) => document.querySelector<E>(selector)!;
const $$ = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)];
const texts = (selector: string) => $$(selector).map((el) => el.textContent);
const runFrames = () => frames.splice(0).forEach((run) => run());
const settle = () => new Promise<void>((resolve) => queueMicrotask(resolve));

/** The window's render, cut down to the three columns. */
function render(): void {
  renders++;
  draw($("#outliner"), view.outliner(ctx()));
  draw($("#stage"), view.stage(ctx()));
  draw($("#insp"), view.inspector(ctx()).body);
}

function mouse(type: "mousedown" | "mouseup", target: Element, button = 0): MouseEvent {
  const e = new MouseEvent(type, { button, bubbles: true, cancelable: true });
  target.dispatchEvent(e);
  return e;
}

function key(type: "keydown" | "keyup", code: string, init: KeyboardEventInit = {}): KeyboardEvent {
  const e = new KeyboardEvent(type, { code, key: code, bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(e);
  return e;
}

beforeEach(() => {
  setLang("en");
  document.body.innerHTML = '<div id="outliner"></div><div id="stage"></div><div id="insp"></div>';
  store = createStore({ saveConfig: () => {} });
  store.load(null);
  store.setUi({ ws: "tester" });
  frames = [];
  renders = 0;
  shortcuts = [];
  view = createTesterView({ nextFrame: (run) => void frames.push(run) });
  store.subscribe(render);
  render();
  // The window's shortcuts listen on the document, after the zone.
  shortcutsOff = new AbortController();
  document.addEventListener("keydown", (e) => shortcuts.push(e.code), { signal: shortcutsOff.signal });
});

afterEach(() => {
  view.stop();
  shortcutsOff.abort();
});

describe("listening", () => {
  beforeEach(() => {
    $<HTMLButtonElement>('[data-control="tz-toggle"]').click();
    expect($(".tz-pad").classList.contains("armed")).toBe(true);
  });

  it("logs buttons inside the pad only, with their default action prevented", () => {
    expect(mouse("mousedown", $('[data-control="tz-toggle"]')).defaultPrevented).toBe(false);
    expect(mouse("mousedown", $(".tz-pad")).defaultPrevented).toBe(true);
    expect(mouse("mouseup", $(".tz-pad-title"), 5).defaultPrevented).toBe(true);
    runFrames();
    expect(texts(".tz-log-label")).toEqual(["Button 6", "Left click"]);
  });

  it("swallows keys before the shortcuts, drops auto-repeats and releases never pressed while listening", () => {
    key("keyup", "Enter");
    const f2 = key("keydown", "F2");
    key("keydown", "F2", { repeat: true });
    key("keyup", "F2");
    expect(f2.defaultPrevented).toBe(true);
    expect(shortcuts).toEqual([]);
    runFrames();
    expect(texts(".tz-log-label")).toEqual(["F2", "F2"]);
    expect(texts(".tz-log-arrow")).toEqual(["↑", "↓"]);
  });

  it("stops on Escape without logging it, and the zone shows it stopped", async () => {
    key("keydown", "Escape");
    expect(shortcuts).toEqual([]);
    await settle();
    expect($(".tz-pad").classList.contains("armed")).toBe(false);
    key("keydown", "F2");
    expect(shortcuts).toEqual(["F2"]);
    runFrames();
    expect(texts(".tz-log-row")).toEqual([]);
  });

  it("refreshes the measures in place once per frame, without a render", () => {
    const press = () => mouse("mousedown", $(".tz-pad"));
    for (let i = 0; i < 3; i++) press();
    runFrames();
    const sheet = $(".tz-sheet");
    const bars = $$(".tz-bar");
    const rendersBefore = renders;
    press();
    runFrames();
    expect($$(".tz-bar").slice(0, 2)).toEqual(bars);

    for (let i = 0; i < 1000; i++) mouse(i % 2 ? "mouseup" : "mousedown", $(".tz-pad"));
    expect(frames).toHaveLength(1);
    expect(texts(".tz-stat .tz-num")[2]).toBe("4"); // the figures of the last frame until the next one
    runFrames();
    expect(renders).toBe(rendersBefore);
    expect($(".tz-sheet")).toBe(sheet);
    expect($$(".tz-bar")).toHaveLength(60);
    expect($$(".tz-log-row")).toHaveLength(40);
    expect(texts(".tz-stat .tz-num")[2]).toBe("1,004");
  });
});

describe("comparison", () => {
  it("follows the chosen macro, and is gone once the macro is deleted", () => {
    const macro = macroFromTemplate("autoclick");
    store.addMacro(macro);
    $$(".tz-cmp").find((row) => row.dataset.id === macro.id)!.click();
    expect($(".tz-expected").textContent).toBe(`Expected for “${macro.name}”: 100 ms`);
    expect($('.tz-cmp[aria-selected="true"]').dataset.id).toBe(macro.id);

    store.deleteMacro(macro.id);
    expect($(".tz-expected")).toBeNull();
    expect($(".tz-hint")).not.toBeNull();
    expect($('.tz-cmp[aria-selected="true"]').dataset.id).toBe("");
  });

  it("moves the choice with the arrow keys, the chosen row taking focus", () => {
    const listbox = $('[role="listbox"]');
    const press = (k: string) => listbox.dispatchEvent(new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true }));
    const first = store.cfg.macros[0]!.id;
    press("ArrowDown");
    expect($('.tz-cmp[aria-selected="true"]').dataset.id).toBe(first);
    expect(document.activeElement).toBe($('.tz-cmp[aria-selected="true"]'));
    press("ArrowUp");
    press("ArrowUp");
    expect($('.tz-cmp[aria-selected="true"]').dataset.id).toBe("");
  });
});

it("words the note for the system the host runs on", () => {
  expect($(".notice-text").textContent).toMatch(/^This measures what Windows delivers/);
  usePlatform("linux");
  try {
    render();
    expect($(".notice-text").textContent).toMatch(/^This measures what the system delivers to Quillspark/);
  } finally {
    usePlatform(null);
  }
});
