// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeFloating } from "../kit";
import { defaultConfig } from "../model";
import { createActions } from "./actions";
import { createRenderer } from "./render";
import { findSkeleton } from "./skeleton";
import { mountSkeleton, testContext, type TestContext } from "./test-shell";
import { PLUGS } from "../views";

let ctx: TestContext;

function start(cfg: unknown = null): void {
  mountSkeleton();
  ctx = testContext(cfg);
  const renderer = createRenderer(findSkeleton(), ctx, createActions(ctx, PLUGS), PLUGS);
  ctx.store.subscribe(renderer.render);
  renderer.render();
}

const text = (el: Element | null | undefined) => el?.textContent?.trim();
const profileButton = () => document.getElementById("ctx-profile")!;
const menuItems = () => [...document.querySelectorAll<HTMLButtonElement>(".menu .menu-item")];
const menuLabels = () => [...document.querySelectorAll(".menu .menu-label, .menu .menu-head")].map(text);
const choose = (label: string) => menuItems().find((item) => text(item.querySelector(".menu-label")) === label)!.click();
const toastText = () => text(document.querySelector("#toasts .toast:not(.leaving) .toast-msg"));
const settle = () => vi.advanceTimersByTimeAsync(0);

function openMenu(): void {
  profileButton().click();
  expect(document.querySelector(".menu")).not.toBeNull();
}

beforeEach(() => {
  vi.useFakeTimers();
  start();
});
afterEach(async () => {
  closeFloating();
  await vi.advanceTimersByTimeAsync(30_000);
  vi.useRealTimers();
});

describe("profile menu", () => {
  it("lists the profiles by slot, then the tools, then duplication into the four other slots", () => {
    ctx.store.setActiveProfile(ctx.store.cfg.profiles.find((p) => p.slot === 3)!.id);
    openMenu();
    expect(menuLabels()).toEqual([
      "Profile", "1 · Profile 1", "2 · Profile 2", "3 · Profile 3", "4 · Profile 4", "5 · Profile 5",
      "Rename profile…", "Reset to factory…", "Read the mouse again…",
      "Duplicate into", "→ 1 · Profile 1", "→ 2 · Profile 2", "→ 4 · Profile 4", "→ 5 · Profile 5",
    ]);
    expect(menuItems().filter((i) => i.getAttribute("aria-checked") === "true").map((i) => text(i))).toEqual(["3 · Profile 3"]);
  });

  it("names an empty slot and offers nothing to copy onto it", () => {
    const cfg = defaultConfig();
    start({ ...cfg, profiles: cfg.profiles.slice(0, 2) });
    openMenu();
    const slot3 = menuItems().find((i) => text(i) === "→ 3 · Slot 3")!;
    expect(slot3.disabled).toBe(true);
  });

  it("makes a chosen profile active", () => {
    openMenu();
    choose("2 · Profile 2");
    expect(ctx.store.profile().slot).toBe(2);
    expect(text(profileButton())).toBe("Profile 2");
  });

  it("renames through a prompt that refuses an empty name, then gives focus back to the profile button", async () => {
    openMenu();
    choose("Rename profile…");
    const field = document.activeElement as HTMLInputElement;
    expect(text(document.querySelector(".dialog-title"))).toBe("Rename the profile");
    expect([field.value, field.selectionStart, field.selectionEnd]).toEqual(["Profile 1", 0, 9]);
    const enter = () => field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
    field.value = "   ";
    enter();
    expect([field.getAttribute("aria-invalid"), text(document.querySelector(".prompt-error"))]).toEqual(["true", ""]);
    field.value = "  Aim ";
    enter();
    await settle();
    expect(ctx.store.profile().name).toBe("Aim");
    expect(document.activeElement).toBe(profileButton());
  });

  it("resets after a danger confirmation whose Cancel holds the focus, with Undo in its toast", async () => {
    ctx.store.renameProfile(ctx.store.profile().id, "Aim");
    ctx.store.setAction("right", "primary", { kind: "fn", id: "mouse.middle" });
    openMenu();
    choose("Reset to factory…");
    expect(text(document.querySelector(".dialog-title"))).toBe("Reset “Aim”?");
    expect(text(document.activeElement)).toBe("Cancel");
    document.querySelector<HTMLButtonElement>(".dialog-actions .btn-danger")!.click();
    await settle();
    expect(ctx.store.action("right", "primary")).toEqual({ kind: "fn", id: "mouse.right" });
    expect(toastText()).toBe("Profile reset");
    document.querySelector<HTMLButtonElement>("#toasts .toast button")!.click();
    expect(ctx.store.action("right", "primary")).toEqual({ kind: "fn", id: "mouse.middle" });
  });

  it("reads the mouse again after a plain confirmation, and not when cancelled", async () => {
    openMenu();
    choose("Read the mouse again…");
    expect(text(document.querySelector(".dialog-title"))).toBe("Replace with what the mouse holds?");
    document.querySelector<HTMLButtonElement>(".dialog-actions .btn:not(.btn-primary)")!.click();
    await settle();
    openMenu();
    choose("Read the mouse again…");
    document.querySelector<HTMLButtonElement>(".dialog-actions .btn-primary")!.click();
    await settle();
    expect(ctx.sync.rereads).toBe(1);
  });

  it("duplicates into a slot with a toast whose Undo puts the slot back", () => {
    ctx.store.renameProfile(ctx.store.profile().id, "Aim");
    openMenu();
    choose("→ 4 · Profile 4");
    expect(ctx.store.cfg.profiles.find((p) => p.slot === 4)!.name).toBe("Aim");
    expect(toastText()).toBe("Copied into slot 4");
    document.querySelector<HTMLButtonElement>("#toasts .toast button")!.click();
    expect(ctx.store.cfg.profiles.find((p) => p.slot === 4)!.name).toBe("Profile 4");
  });
});
