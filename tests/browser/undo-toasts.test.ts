// A toast's Undo takes back its own change only: it is offered while that change is the
// newest in the history and withdrawn as soon as another change, Ctrl+Z or Ctrl+Y comes.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { BrowserHarness } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

/** A second start (no first-import toast waiting), the mouse read and in line. */
async function started(): Promise<Page> {
  const session = await harness.session();
  const page = await session.openWarm();
  page.on("pageerror", (e) => {
    throw e;
  });
  return page;
}

const poll = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 30_000 });
const toastNow = (page: Page) => page.locator(".toast:not(.leaving)");
const toastOf = (page: Page, message: string) => page.locator(".toast", { has: page.locator(".toast-msg", { hasText: message }) });
const undoOn = (page: Page, message: string) => toastOf(page, message).getByRole("button", { name: "Undo" });

/** Escape inside the toast on screen, which may have no button left; the next one then shows. */
async function dismissToast(page: Page): Promise<void> {
  const shown = await toastNow(page).elementHandle();
  await page.evaluate((toast) => {
    (toast as HTMLElement).tabIndex = -1;
    (toast as HTMLElement).focus();
  }, shown);
  await page.keyboard.press("Escape");
  await page.waitForFunction((toast) => !(toast as HTMLElement).isConnected, shown);
}

/**
 * Renames Profile 3 in the Profiles workspace's inspector with the keyboard alone, so the
 * pointer may rest on a toast meanwhile and keep it on screen.
 */
async function renameProfile3(page: Page, to: string): Promise<void> {
  await page.locator(".prof-row", { hasText: "Profile 2" }).focus();
  await page.keyboard.press("ArrowDown");
  const name = page.locator("#inspector").getByRole("textbox", { name: "Name" });
  await poll(() => name.inputValue()).toBe("Profile 3");
  await name.fill(to);
  await name.press("Enter");
  await page.locator(".prof-row", { hasText: to }).waitFor();
}

const programs = (page: Page, profile: string) => page.locator(".prof-rule", { hasText: profile }).locator(".kcap").allTextContents();

async function addProgram(page: Page, profile: string, exe: string): Promise<void> {
  await page.locator(".prof-row", { hasText: profile }).click();
  await page.locator(".prof-add-input").fill(exe);
  await page.locator(".prof-add-input").press("Enter");
  await toastOf(page, `${exe} → ${profile}`).waitFor();
}

describe("Assignment", () => {
  test("renaming a profile elsewhere withdraws the Undo of an assignment's toast; the rename and the assignment stay", async () => {
    const page = await started();
    await page.click(".as-pic g:nth-of-type(1) path[data-btn=wheelClick]");
    await page.click("[data-control='cat:standard']");
    await page.click("[data-control='pick:fn:mouse.right']");
    const assigned = "“Right click” → Wheel click (Primary)";
    await undoOn(page, assigned).waitFor();
    await toastOf(page, assigned).hover();

    await page.keyboard.press("F3");
    await renameProfile3(page, "Shooters");
    await page.keyboard.press("F1");

    expect(await toastOf(page, assigned).count()).toBe(1);
    expect(await undoOn(page, assigned).count()).toBe(0);
    expect(await page.locator(".as-row[data-btn=wheelClick] .as-fchip").first().textContent()).toContain("Right click");
    await page.keyboard.press("F3");
    expect(await page.locator(".prof-row", { hasText: "Shooters" }).count()).toBe(1);
  });
});

describe("Profiles", () => {
  test("a later rename withdraws the Undo of an added program's toast; the program stays", async () => {
    const page = await started();
    await page.keyboard.press("F3");
    await addProgram(page, "Profile 2", "a.exe");
    await toastOf(page, "a.exe → Profile 2").hover();
    await renameProfile3(page, "Shooters");

    expect(await toastOf(page, "a.exe → Profile 2").count()).toBe(1);
    expect(await undoOn(page, "a.exe → Profile 2").count()).toBe(0);
    expect(await programs(page, "Profile 2")).toEqual(["a.exe"]);
    expect(await page.locator(".prof-row", { hasText: "Shooters" }).count()).toBe(1);
  });

  test("Ctrl+Z takes the program back and withdraws its toast's Undo, which Ctrl+Y does not bring back", async () => {
    const page = await started();
    await page.keyboard.press("F3");
    await addProgram(page, "Profile 2", "a.exe");
    // Out of the field, so Ctrl+Z is the window's; the pointer then rests on the toast to keep it.
    await page.locator(".prof-row", { hasText: "Profile 2" }).click();
    await toastOf(page, "a.exe → Profile 2").hover();

    await page.keyboard.press("Control+z");
    await poll(() => programs(page, "Profile 2")).toEqual([]);
    expect(await undoOn(page, "a.exe → Profile 2").count()).toBe(0);
    await page.keyboard.press("Control+y");
    await poll(() => programs(page, "Profile 2")).toEqual(["a.exe"]);
    expect(await undoOn(page, "a.exe → Profile 2").count()).toBe(0);
    expect(await toastOf(page, "a.exe → Profile 2").count()).toBe(1);
  });
});

describe("Macros", () => {
  const deleted = "Macro “New macro” deleted";
  const newMacroIds = (page: Page) =>
    page.locator(".mac-row", { hasText: "New macro" }).evaluateAll((rows) => rows.map((r) => (r as HTMLElement).dataset["control"]));

  async function inMacros(): Promise<Page> {
    const page = await started();
    await page.keyboard.press("F2");
    await page.locator("#stage .mac-stage, #stage .empty").first().waitFor();
    return page;
  }

  /** Selects and deletes a macro by clicks sent to the elements, so the pointer may rest on a toast meanwhile. */
  async function deleteMacro(page: Page, keep: string): Promise<void> {
    await page.locator(`.mac-row[data-control='${keep}']`).dispatchEvent("click");
    await poll(() => page.locator(`.mac-row[data-control='${keep}']`).getAttribute("aria-selected")).toBe("true");
    await page.locator("#inspector").getByRole("button", { name: "Delete", exact: true }).dispatchEvent("click");
    await page.locator(`.mac-row[data-control='${keep}']`).waitFor({ state: "detached" });
  }

  test("two new macros deleted quickly: a toast each, and each Undo brings back its own macro while it is the newest", async () => {
    const page = await inMacros();
    await page.locator("[data-control='mac-new']").click();
    await page.locator("[data-control='mac-new']").click();
    await poll(() => newMacroIds(page).then((ids) => ids.length)).toBe(2);
    const [first, second] = (await newMacroIds(page)) as [string, string];

    await deleteMacro(page, first);
    await toastOf(page, deleted).hover();
    await deleteMacro(page, second);
    // The first deletion's toast is on screen with its Undo withdrawn; the second's waits behind it.
    expect(await toastNow(page).locator(".toast-msg").textContent()).toBe(deleted);
    expect(await toastNow(page).getByRole("button").count()).toBe(0);
    await dismissToast(page);
    await poll(() => toastNow(page).locator(".toast-msg").textContent()).toBe(deleted);

    await toastNow(page).getByRole("button", { name: "Undo" }).click();
    await poll(() => newMacroIds(page)).toEqual([second]);
  });

  test("a playback change after a deletion withdraws the deletion toast's Undo", async () => {
    const page = await inMacros();
    await page.locator("[data-control='mac-new']").click();
    const [made] = (await newMacroIds(page)) as [string];
    await deleteMacro(page, made);
    await undoOn(page, deleted).hover();

    const mode = page.getByRole("group", { name: "Mode" });
    const other = (await mode.getByRole("button", { name: "Repeat" }).getAttribute("aria-pressed")) === "true" ? "Once" : "Repeat";
    await mode.getByRole("button", { name: other }).dispatchEvent("click");

    expect(await toastOf(page, deleted).count()).toBe(1);
    expect(await undoOn(page, deleted).count()).toBe(0);
    expect(await newMacroIds(page)).toEqual([]);
  });
});
