// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeFloating, h } from "../kit";
import { hostAccess } from "../access";
import { fakeBridge } from "../access/test-bridge";
import { createActions } from "./actions";
import { wireContextBar } from "./context-bar";
import { listenKeptFiles } from "./kept-files";
import { createRenderer, type Renderer } from "./render";
import { findSkeleton, type Skeleton } from "./skeleton";
import { mountSkeleton, testContext, type TestContext } from "./test-shell";
import { wireTitleBar, wireWindowButtons } from "./titlebar";
import type { Plugs, WorkspaceView } from "../views/plug";
import { placeholderView } from "./placeholder";
import { PLUGS } from "../views";
import { WORKSPACES } from "./workspaces";

let ctx: TestContext;
let sk: Skeleton;
let renderer: Renderer;

function start(plugs: Plugs = PLUGS, cfg: unknown = null): void {
  mountSkeleton();
  ctx = testContext(cfg);
  sk = findSkeleton();
  const actions = createActions(ctx, plugs);
  wireWindowButtons(sk, ctx.access.win);
  wireTitleBar(sk, ctx, actions, plugs.options);
  wireContextBar(sk);
  renderer = createRenderer(sk, ctx, actions, plugs);
  ctx.store.subscribe(renderer.render);
  renderer.render();
}

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, " ").trim();
const $ = <E extends Element = HTMLElement>(selector: string) => document.querySelector<E>(selector);
const toastText = () => text($("#toasts .toast:not(.leaving) .toast-msg"));

beforeEach(() => {
  vi.useFakeTimers();
  start();
});
afterEach(async () => {
  closeFloating();
  await vi.advanceTimersByTimeAsync(30_000); // lets every toast go
  vi.useRealTimers();
});

describe("skeleton", () => {
  it("stops the start on a missing element, naming it", () => {
    $("#insp-body")!.remove();
    expect(() => findSkeleton()).toThrow("missing element #insp-body");
  });
});

describe("title bar", () => {
  it("shows the kind label and the window buttons' tooltips; the Options button opens Options", () => {
    expect(text($("#tb-kind"))).toBe("MACROS");
    expect(["tb-min", "tb-max", "tb-close", "tb-options"].map((id) => $(`#${id}`)!.title)).toEqual([
      "Minimize", "Maximize", "Close", "Options",
    ]);
    expect($("#tb-upd")!.hidden).toBe(true);
    $<HTMLButtonElement>("#tb-options")!.click();
    expect($(".options-dialog .dialog-title")!.textContent).toBe("Options");
    $<HTMLButtonElement>(".options-dialog [aria-label='Close (Esc)']")!.click();
    expect($(".options-dialog")).toBeNull();
  });

  it.each([
    ["by cable", { via: "wired", battery: 10 }, "10 %", "charging (cable)", "plug", false],
    ["through the dongle at 15 %", { via: "dongle", battery: 15 }, "15 %", "Battery", "battery", true],
    ["through the dongle at 16 %", { via: "dongle", battery: 16 }, "16 %", "Battery", "battery", false],
  ] as const)("draws the battery %s", (_, device, level, title, glyph, low) => {
    Object.assign(ctx.sync.device, device);
    renderer.render();
    const battery = $(".tb-battery")!;
    expect([text(battery), battery.title, battery.classList.contains("low")]).toEqual([level, title, low]);
    expect(battery.querySelector("use")!.getAttribute("href")).toBe(`#i-${glyph}`);
  });

  it("drops the battery while the mouse is away, and names the active profile", () => {
    ctx.sync.device.connected = false;
    ctx.store.renameProfile(ctx.store.profile().id, "Aim");
    expect($(".tb-battery")).toBeNull();
    expect(text($("#tb-center"))).toBe("KONE XP Air·Aim");
  });

  it("sends the window buttons and the drag region to the window", () => {
    for (const id of ["tb-min", "tb-max", "tb-close"]) $(`#${id}`)!.click();
    const press = (el: Element, detail: number) =>
      el.dispatchEvent(new MouseEvent("mousedown", { button: 0, detail, bubbles: true, cancelable: true }));
    press($(".tb-word")!, 1);
    press($("#tb-center")!, 2);
    press($("#tb-options")!, 1);
    press($("#titlebar")!, 1);
    expect(ctx.windowActions).toEqual(["minimize", "toggleMaximize", "close", "startDragging", "toggleMaximize", "startDragging"]);
  });
});

describe("context bar", () => {
  it("shows a tab per workspace with its key, and the Layer tools only in Assignment", () => {
    expect([...document.querySelectorAll("[role='tab']")].map(text)).toEqual(["AssignmentF1", "MacrosF2", "ProfilesF3", "TestF4"]);
    expect($("[role='tab'][aria-selected='true']")!.dataset.control).toBe("tab:assign");
    $<HTMLButtonElement>("[data-control='layer:shift']")!.click();
    expect(ctx.store.ui.layer).toBe("shift");
    $<HTMLButtonElement>("[data-control='tab:macros']")!.click();
    expect(ctx.store.ui.ws).toBe("macros");
    expect($("#ctx-tools")!.children).toHaveLength(0);
  });

  it("undoes and redoes with their toasts, and disables what cannot be done", async () => {
    const undo = () => $<HTMLButtonElement>("[data-control='ctx-undo']")!;
    const redo = () => $<HTMLButtonElement>("[data-control='ctx-redo']")!;
    expect([undo().disabled, redo().disabled]).toEqual([true, true]);
    ctx.store.renameProfile(ctx.store.profile().id, "Aim");
    undo().click();
    expect(ctx.store.profile().name).toBe("Profile 1");
    expect(toastText()).toBe("Undone");
    expect([undo().disabled, redo().disabled]).toEqual([true, false]);
    await vi.advanceTimersByTimeAsync(5000);
    redo().click();
    expect(ctx.store.profile().name).toBe("Aim");
    expect(toastText()).toBe("Redone");
  });
});

describe("work area", () => {
  it("names the workspace in each column until its view exists, and marks the stage", () => {
    const views = Object.fromEntries(WORKSPACES.map(({ ws }) => [ws, placeholderView(ws)])) as Plugs["views"];
    start({ views, options: null });
    expect(["#outliner", "#stage", "#insp-body"].map((s) => text($(s)))).toEqual(["Assignment", "Assignment", "Assignment"]);
    expect($("#insp-head")!.hidden).toBe(true);
    ctx.store.setUi({ ws: "tester" });
    expect($("#stage")!.dataset.ws).toBe("tester");
    expect(text($("#stage"))).toBe("Test");
  });

  it("keeps the inspector's scroll per workspace and gives the head when there is one", () => {
    const tall = (name: string): WorkspaceView => ({
      outliner: () => null,
      stage: () => null,
      inspector: () => ({ head: h("b", null, name), body: h("div", { style: { height: "5000px" } }, name) }),
    });
    start({ views: { assign: tall("a"), macros: tall("m"), profiles: tall("p"), tester: tall("t") }, options: null });
    const body = $("#insp-body")!;
    body.scrollTop = 300;
    ctx.store.setUi({ selBtn: "right" });
    expect(body.scrollTop).toBe(300);
    ctx.store.setUi({ ws: "macros" });
    expect(body.scrollTop).toBe(0);
    body.scrollTop = 120;
    ctx.store.setUi({ ws: "assign" });
    expect([body.scrollTop, $("#insp-head")!.hidden, text($("#insp-head"))]).toEqual([300, false, "a"]);
    ctx.store.setUi({ ws: "macros" });
    expect(body.scrollTop).toBe(120);
  });

  it("starts the inspector of another subject at its top, and keeps the scroll while the subject stays", () => {
    const about: WorkspaceView = {
      outliner: () => null,
      stage: () => null,
      inspector: (c) => ({ subject: c.store.ui.selMacro ?? "", body: h("div", { style: { height: "5000px" } }) }),
    };
    start({ views: { assign: about, macros: about, profiles: about, tester: about }, options: null });
    const body = $("#insp-body")!;
    body.scrollTop = 400;
    ctx.store.setUi({ selBtn: "right" });
    expect(body.scrollTop).toBe(400);
    ctx.store.setUi({ selMacro: "another" });
    expect(body.scrollTop).toBe(0);
  });
});

describe("banners", () => {
  const titles = () => [...document.querySelectorAll("#stage .banner-title")].map(text);

  it("shows Swarm, then unwritten changes, in Assignment and Profiles only", () => {
    ctx.sync.state = { ...ctx.sync.state, swarm: true, phase: "readonly", queue: 2 };
    ctx.store.refresh();
    expect(titles()).toEqual(["Swarm II is open", "2 change(s) not sent to the mouse"]);
    ctx.store.setUi({ ws: "profiles" });
    expect(titles()).toHaveLength(2);
    ctx.store.setUi({ ws: "macros" });
    expect(titles()).toEqual([]);
  });

  it("puts a workspace's own banners and note after the window's, in the same column", () => {
    const noted: WorkspaceView = {
      outliner: () => null,
      stage: () => null,
      inspector: () => ({ body: null }),
      banners: () => [{ id: "own", tone: "warning", title: "Own", line: "line" }],
      bannerNote: () => h("i", { class: "note" }, "note"),
    };
    start({ ...PLUGS, views: { ...PLUGS.views, assign: noted, macros: noted } });
    ctx.sync.state = { ...ctx.sync.state, swarm: true };
    ctx.store.refresh();
    const column = [...document.querySelectorAll("#stage .banners > *")];
    expect(column.map((el) => text(el.querySelector(".banner-title") ?? el))).toEqual(["Swarm II is open", "Own", "note"]);
    ctx.store.setUi({ ws: "macros" });
    expect($("#stage .banners")).toBeNull();
  });

  it("tells each file kept aside unread first, with its kept name, until dismissed", () => {
    const host = fakeBridge();
    const show = listenKeptFiles(hostAccess(host.bridge));
    host.emit("file-kept-aside", { file: "config.json", keptAs: "config.json.unreadable-20261215-065339" });
    show(ctx.store); // a notice told before the store existed is kept for it
    host.emit("file-kept-aside", { file: "state.json", keptAs: "state.json.unreadable-20261215-065340" });
    host.emit("file-kept-aside", { file: "state.json" });
    ctx.sync.state = { ...ctx.sync.state, swarm: true };
    ctx.store.refresh();
    expect(titles()).toEqual([
      "Your configuration file could not be read", "The mouse's state file could not be read", "Swarm II is open",
    ]);
    expect(text($(".banner-line"))).toBe(
      "Kept unchanged as config.json.unreadable-20261215-065339; Quillspark started again from the mouse's setup.",
    );
    $<HTMLButtonElement>(".banner button")!.click();
    expect(titles()).toEqual(["The mouse's state file could not be read", "Swarm II is open"]);
  });

  it("turns writing on after a plain confirmation", async () => {
    ctx.sync.state = { ...ctx.sync.state, phase: "readonly", queue: 1 };
    ctx.store.refresh();
    $<HTMLButtonElement>(".banner button")!.click();
    const dialog = $(".dialog")!;
    expect(text(dialog.querySelector(".dialog-title"))).toBe("Write to the mouse?");
    expect(document.activeElement!.classList.contains("btn-primary")).toBe(true);
    (document.activeElement as HTMLElement).click();
    await vi.advanceTimersByTimeAsync(0);
    expect(ctx.store.cfg.deviceWrites).toBe(true);
    expect(titles()).toEqual([]);
  });
});

describe("status bar", () => {
  const items = () => [...document.querySelectorAll("#statusbar > :not(.sb-names), .sb-names > *")].map(text).filter((s) => s !== "");

  it.each([
    ["simulated", { simulated: true }, "KONE XP Air simulation", "dot-ok"],
    ["through the dongle", { via: "dongle" }, "KONE XP Air 2.4 GHz", "dot-ok"],
    ["by cable", { via: "wired" }, "KONE XP Air connected", "dot-ok"],
    ["away", { connected: false, via: "dongle" }, "KONE XP Air", "dot-lost"],
  ] as const)("names the link when %s", (_, device, expected, dot) => {
    Object.assign(ctx.sync.device, device);
    renderer.renderStatusBar();
    expect(text($(".sb-device"))).toBe(expected);
    expect($(".sb-device .dot")!.classList.contains(dot)).toBe(true);
  });

  it("lists its items in order, with the optional ones when they apply", async () => {
    expect(items()).toEqual(["KONE XP Air connected", "Mouse up to date", "Profile Profile 1", "Auto-switch —", "Macros 1",
      "Battery 80 % · charging (cable)", "v0.1.2", "by Dervel"]);
    Object.assign(ctx.sync.device, { via: "dongle", battery: 12 });
    ctx.sync.state = { ...ctx.sync.state, kept: 2, autoExe: "game.exe", phase: "error", error: "x".repeat(200) };
    ctx.store.setAutoSwitch({ enabled: true });
    await vi.advanceTimersByTimeAsync(300); // the save
    const saved = new Date(ctx.store.lastSaved).toLocaleTimeString("en-US", { hour: "2-digit", minute: "2-digit", second: "2-digit" });
    expect(items()).toEqual(["KONE XP Air 2.4 GHz", `Mouse error · ${"x".repeat(90)}`, "2 kept", `Saved · ${saved}`,
      "Profile Profile 1", "Auto-switch game.exe", "Macros 1", "Battery 12 %", "v0.1.2", "by Dervel"]);
    expect($(".sb-sync")!.title).toBe("x".repeat(200));
    expect($("#statusbar b.low")!.textContent).toBe("12 %");
    ctx.store.setAutoSwitch({ enabled: false });
    expect(items()).not.toContain("Auto-switch game.exe");
  });

  it("checks for updates from the version and opens the publisher's site from the link", async () => {
    $<HTMLButtonElement>(".sb-version")!.click();
    await vi.advanceTimersByTimeAsync(0);
    expect(toastText()).toBe("Quillspark v0.1.2 is up to date");
    $<HTMLAnchorElement>(".sb-link")!.click();
    expect(ctx.opened).toEqual(["https://www.dervel.com/"]);
  });
});
