// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createStore, newMacro, type Store } from "../model";
import { toastWithUndo } from "./undo";

let store: Store;

beforeEach(() => {
  vi.useFakeTimers();
  document.body.replaceChildren();
  store = createStore({ saveConfig: () => {} });
  store.load({});
});
afterEach(async () => {
  await vi.advanceTimersByTimeAsync(120_000);
  vi.useRealTimers();
});

const shown = () => document.querySelector("#toasts .toast:not(.leaving)");
const shownText = () => shown()?.querySelector(".toast-msg")?.textContent;
const undoButton = () => shown()?.querySelector("button") ?? null;
/** Escape on the toast on screen, then the fade: the next one shows. */
function dismissShown(): void {
  shown()!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
  vi.advanceTimersByTime(200);
}
const wheelClick = () => store.action("wheelClick", "primary");

describe("a toast's Undo", () => {
  it("takes back its own change while it is the newest", () => {
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    toastWithUndo(store, "“Right click” → Wheel click (Primary)");
    undoButton()!.click();
    expect(wheelClick()).toEqual({ kind: "fn", id: "mouse.middle" });
    expect(store.canUndo()).toBe(false);
  });

  it.each([
    ["a later change", () => void store.renameProfile(store.cfg.profiles[2]!.id, "Renamed")],
    ["Ctrl+Z", () => void store.undo()],
    ["Ctrl+Z then Ctrl+Y", () => void (store.undo(), store.redo())],
  ])("is withdrawn by %s and takes nothing back", (_, after) => {
    store.setAction("wheelClick", "primary", { kind: "fn", id: "mouse.right" });
    toastWithUndo(store, "“Right click” → Wheel click (Primary)");
    after();
    const state = JSON.stringify(store.cfg);
    expect(shownText()).toBe("“Right click” → Wheel click (Primary)");
    expect(undoButton()).toBeNull();
    expect(JSON.stringify(store.cfg)).toBe(state);
  });

  it("stays through a change that leaves no undo point", () => {
    store.addApp(store.cfg.profiles[1]!.id, "a.exe");
    toastWithUndo(store, "a.exe → Profile 2");
    store.setActiveProfile(store.cfg.profiles[3]!.id);
    undoButton()!.click();
    expect(store.cfg.profiles[1]!.apps).toEqual([]);
  });

  it("of two deletions with the same message: a toast each, each Undo for its own macro only", () => {
    const first = { ...newMacro(), name: "New macro" };
    const second = { ...newMacro(), name: "New macro" };
    store.addMacros([first, second]);
    store.deleteMacro(first.id);
    toastWithUndo(store, "Macro “New macro” deleted");
    store.deleteMacro(second.id);
    toastWithUndo(store, "Macro “New macro” deleted");

    expect(undoButton()).toBeNull();
    dismissShown();
    expect(shownText()).toBe("Macro “New macro” deleted");
    undoButton()!.click();
    expect([store.macro(first.id), store.macro(second.id)]).toEqual([undefined, second]);
  });
});
