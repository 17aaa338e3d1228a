// The Profiles workspace in the window opened without a host, against the simulated mouse.
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { BrowserHarness, closeWhenImportSaved, screenshot, type Session } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

interface Start {
  query?: string;
  viewport?: { width: number; height: number };
  locale?: string;
}

/** Opens the window and waits until the simulated mouse is read and in line, in the window's language. */
async function openInLine(session: Session, query: string, french: boolean): Promise<Page> {
  const page = await session.open(query);
  const idle = french ? "Souris à jour" : "Mouse up to date";
  await page.waitForFunction((text) => document.querySelector(".sb-sync-text")?.textContent === text, idle, { timeout: 30_000 });
  return page;
}

/** A second start (no first-import toast), in the Profiles workspace. */
async function profiles(start: Start = {}): Promise<Page> {
  const session = await harness.session({
    ...(start.viewport ? { viewport: start.viewport } : {}),
    ...(start.locale ? { locale: start.locale } : {}),
  });
  const french = start.locale?.startsWith("fr") === true;
  await closeWhenImportSaved(await openInLine(session, "", french));
  const page = await openInLine(session, start.query ?? "", french);
  await page.keyboard.press("F3");
  await page.locator(".prof-stage").waitFor();
  return page;
}

const row = (page: Page, name: string) => page.locator(".prof-row", { hasText: name });
const rule = (page: Page, name: string) => page.locator(".prof-rule", { hasText: name });
const reason = (page: Page) => page.locator(".prof-reason");
const toastNow = (page: Page) => page.locator(".toast:not(.leaving)");
const field = (page: Page) => page.locator(".prof-add-input");
const inspector = (page: Page) => page.locator("#inspector");
const action = (page: Page, name: string): Locator => inspector(page).getByRole("button", { name, exact: true });

async function addTyped(page: Page, typed: string): Promise<void> {
  await field(page).fill(typed);
  await field(page).press("Enter");
}

/** Escape inside the toast on screen dismisses it. */
async function dismissToast(page: Page): Promise<void> {
  await toastNow(page).locator("button").focus();
  await page.keyboard.press("Escape");
  await toastNow(page).waitFor({ state: "detached" });
}

const programs = (page: Page, name: string) => rule(page, name).locator(".kcap").allTextContents();

describe("programs of a profile", () => {
  test("a full path adds its file name; adding a name another profile lists moves it, and Undo puts it back", async () => {
    const page = await profiles();
    await row(page, "Profile 4").click();
    await addTyped(page, "C:\\Windows\\NOTEPAD.EXE");
    await expect.poll(() => toastNow(page).locator(".toast-msg").textContent()).toBe("notepad.exe → Profile 4");
    expect(await field(page).inputValue()).toBe("");
    expect(await programs(page, "Profile 4")).toEqual(["notepad.exe"]);
    await dismissToast(page);

    await row(page, "Profile 2").click();
    await addTyped(page, "notepad.exe");
    await expect.poll(() => toastNow(page).locator(".toast-msg").textContent()).toBe("notepad.exe moved from “Profile 4”");
    expect(await programs(page, "Profile 2")).toEqual(["notepad.exe"]);
    expect(await programs(page, "Profile 4")).toEqual([]);
    await expect.poll(() => rule(page, "Profile 4").locator(".prof-rule-none").textContent()).toBe(
      "No app: this profile is only chosen by hand.",
    );

    await toastNow(page).getByRole("button", { name: "Undo" }).click();
    await expect.poll(() => programs(page, "Profile 4")).toEqual(["notepad.exe"]);
    expect(await programs(page, "Profile 2")).toEqual([]);

    // Adding a name the profile holds already does nothing.
    await row(page, "Profile 4").click();
    await toastNow(page).waitFor({ state: "detached" });
    await addTyped(page, "/usr/bin/Notepad.exe");
    expect(await programs(page, "Profile 4")).toEqual(["notepad.exe"]);
    // The Undo above may still be telling its own toast: none about this name.
    expect(await toastNow(page).filter({ hasText: "notepad" }).count()).toBe(0);

    await inspector(page).locator(".prof-app", { hasText: "notepad.exe" }).getByRole("button", { name: "Remove" }).click();
    await expect.poll(() => programs(page, "Profile 4")).toEqual([]);
    expect(await page.evaluate(() => document.activeElement?.className)).toContain("prof-add-input");
  });

  test("Running apps… offers the running programs not on this profile, sorted; choosing one adds it", async () => {
    const page = await profiles({ query: "?mockGame=steam,C:\\Games\\Alpha.EXE,steam,Zeta.exe" });
    await row(page, "Profile 3").click();
    await addTyped(page, "steam");
    await dismissToast(page);
    await action(page, "Running apps…").click();
    const menu = page.locator(".menu");
    expect(await menu.locator(".menu-item").allTextContents()).toEqual(["alpha.exe", "zeta.exe"]);
    await menu.getByRole("menuitem", { name: "zeta.exe" }).click();
    await expect.poll(() => programs(page, "Profile 3")).toEqual(["steam", "zeta.exe"]);
    expect(await toastNow(page).locator(".toast-msg").textContent()).toBe("zeta.exe → Profile 3");

    // The latest started listed program holds its profile from the automatic switch's next pass (every 2 s).
    await expect.poll(() => reason(page).textContent(), { timeout: 30_000 }).toBe("· zeta.exe is running");
    expect(await inspector(page).locator(".prof-app", { hasText: "zeta.exe" }).locator(".chip").textContent()).toBe("Active");
  });

  test("40 running programs: the menu keeps 30 px items and scrolls inside the window, clear of its button", async () => {
    const names = Array.from({ length: 50 }, (_, i) => `game${String(i).padStart(2, "0")}.exe`);
    const page = await profiles({ query: `?mockGame=${names.join(",")}`, viewport: { width: 1100, height: 680 } });
    await action(page, "Running apps…").click();
    const menu = page.locator(".menu");
    await menu.waitFor();
    await page.waitForFunction(() => document.querySelector(".menu")!.getAnimations().length === 0);
    const heights = await menu.locator(".menu-item").evaluateAll((items) => items.map((i) => i.getBoundingClientRect().height));
    expect(heights).toEqual(Array(40).fill(30));
    const [box, anchor] = await Promise.all([menu.boundingBox(), action(page, "Running apps…").boundingBox()]);
    const clear = box!.y >= anchor!.y + anchor!.height || box!.y + box!.height <= anchor!.y;
    expect(clear).toBe(true);
    expect(box!.y).toBeGreaterThanOrEqual(0);
    expect(box!.y + box!.height).toBeLessThanOrEqual(680);
    expect(await menu.evaluate((m) => m.scrollHeight > m.clientHeight)).toBe(true);
    await menu.getByRole("menuitem", { name: "game39.exe" }).click();
    await expect.poll(() => programs(page, "Profile 1")).toEqual(["game39.exe"]);
  });

  test("with nothing else running the menu says so", async () => {
    const page = await profiles();
    await action(page, "Running apps…").click();
    const item = page.locator(".menu .menu-item");
    expect(await item.allTextContents()).toEqual(["No other app found"]);
    expect(await item.isDisabled()).toBe(true);
  });
});

describe("the profile in the inspector", () => {
  test("Activate and Set as default are disabled on their own profiles", async () => {
    const page = await profiles();
    expect(await action(page, "Activate").isDisabled()).toBe(true);
    expect(await action(page, "Set as default").isDisabled()).toBe(true);

    await row(page, "Profile 3").click();
    expect(await action(page, "Activate").isEnabled()).toBe(true);
    expect(await action(page, "Set as default").isEnabled()).toBe(true);
    await action(page, "Activate").click();
    expect(await action(page, "Activate").isDisabled()).toBe(true);
    expect(await page.locator("#ctx-profile").textContent()).toContain("Profile 3");
    expect(await reason(page).textContent()).toBe("· chosen by hand");

    await action(page, "Set as default").click();
    expect(await action(page, "Set as default").isDisabled()).toBe(true);
    expect(await rule(page, "Profile 3").locator(".chip", { hasText: "Default" }).count()).toBe(1);
    expect(await reason(page).textContent()).toBe("· no listed game running");
  });

  test("the name field renames on Enter and reverts on Escape or when emptied", async () => {
    const page = await profiles();
    const name = inspector(page).getByRole("textbox", { name: "Name" });
    await name.fill("  Shooters ");
    await name.press("Enter");
    await expect.poll(() => row(page, "Shooters").count()).toBe(1);
    expect(await name.inputValue()).toBe("Shooters");

    await name.fill("Other");
    await name.press("Escape");
    expect(await name.inputValue()).toBe("Shooters");
    await name.fill("   ");
    await name.press("Enter");
    expect(await name.inputValue()).toBe("Shooters");
    expect(await row(page, "Shooters").count()).toBe(1);
  });

  test("Edit buttons activates the profile and opens Assignment", async () => {
    const page = await profiles();
    await row(page, "Profile 5").click();
    await action(page, "Edit buttons").click();
    expect(await page.locator("#stage").getAttribute("data-ws")).toBe("assign");
    expect(await page.locator("#ctx-profile").textContent()).toContain("Profile 5");
  });

  test("the arrow keys move the selection along the list", async () => {
    const page = await profiles();
    await row(page, "Profile 1").focus();
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toContain("Profile 3");
    expect(await inspector(page).getByRole("textbox", { name: "Name" }).inputValue()).toBe("Profile 3");
    await page.keyboard.press("End");
    expect(await row(page, "Profile 5").getAttribute("aria-selected")).toBe("true");
  });
});

test("the default profile without programs only says it is used when no listed game runs", async () => {
  const page = await profiles();
  expect(await inspector(page).locator(".prof-hint").allTextContents()).toEqual(["Used when none of the listed games is running."]);
  expect(await rule(page, "Profile 1").locator(".prof-rule-none").allTextContents()).toEqual(["Used when none of the listed games is running."]);
  await row(page, "Profile 2").click();
  expect(await inspector(page).locator(".prof-none").textContent()).toBe("No app: this profile is only chosen by hand.");
});

test("a profile picked by hand while a listed program runs says so, not that no listed game runs", async () => {
  const page = await profiles({ query: "?mockGame=notepad.exe" });
  await row(page, "Profile 4").click();
  await addTyped(page, "notepad.exe");
  await expect.poll(() => reason(page).textContent(), { timeout: 30_000 }).toBe("· notepad.exe is running");
  expect(await page.locator("#ctx-profile").textContent()).toContain("Profile 4");

  await row(page, "Profile 1").click();
  await action(page, "Activate").click();
  expect(await page.locator("#ctx-profile").textContent()).toContain("Profile 1");
  expect(await reason(page).textContent()).toBe("· chosen by hand");
  expect(await page.locator(".sb-auto b").textContent()).toBe("notepad.exe");
});

test("turning the automatic switch off makes the default profile one chosen by hand", async () => {
  const page = await profiles();
  expect(await reason(page).textContent()).toBe("· no listed game running");
  const description = page.locator(".prof-now-desc");
  expect(await description.textContent()).toMatch(/^A listed game that runs selects its profile/);
  await page.getByRole("switch", { name: "Auto-switch" }).click({ force: true });
  await expect.poll(() => reason(page).textContent()).toBe("· chosen by hand");
  expect(await description.textContent()).toBe("Auto-switch is off: the profile only changes by hand.");
});

describe("screenshots", () => {
  for (const [locale, lang] of [["en-US", "en"], ["fr-FR", "fr"]] as const) {
    for (const viewport of [{ width: 1380, height: 860 }, { width: 1100, height: 680 }]) {
      test(`${lang} at ${viewport.width}×${viewport.height}`, async () => {
        const page = await profiles({ viewport, locale, query: "?mockGame=eldenring.exe,steam&mockSwarm" });
        await row(page, lang === "fr" ? "Profil 2" : "Profile 2").click();
        for (const name of ["eldenring.exe", "C:\\Games\\Cyberpunk 2077\\bin\\x64\\Cyberpunk2077.exe", "helldivers2.exe"]) {
          await addTyped(page, name);
        }
        await row(page, lang === "fr" ? "Profil 4" : "Profile 4").click();
        await addTyped(page, "/usr/games/supertuxkart");
        await action(page, lang === "fr" ? "Applis en cours…" : "Running apps…").click();
        await page.locator(".menu").waitFor();
        await page.waitForFunction(() => document.querySelector(".menu")!.getAnimations().length === 0);
        await screenshot(page, `profiles-${lang}-${viewport.width}x${viewport.height}`);
      });
    }
  }
});
