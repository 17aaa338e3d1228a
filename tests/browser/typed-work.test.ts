// What the user is doing survives the window's renders: typed text, the focus that undo
// depends on, the field in sight, and the timed test's schedule.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, test } from "vitest";
import { BrowserHarness } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

/** A second start (no first-import toast waiting), the mouse read and in line. */
async function started(viewport?: { width: number; height: number }): Promise<Page> {
  const session = await harness.session(viewport ? { viewport } : {});
  return session.openWarm();
}

async function chooseTemplate(page: Page, label: string): Promise<void> {
  await page.locator(".mac-ol-foot").getByRole("button", { name: "Templates" }).click();
  await page.locator(".menu").getByRole("menuitem", { name: label }).click();
}

const activeName = (page: Page) =>
  page.evaluate(() => {
    const cfg = JSON.parse(localStorage.getItem("quillspark.config.v1")!);
    return cfg.profiles.find((p: { id: string }) => p.id === cfg.activeProfileId).name as string;
  });

test("Profiles: a name typed and left by a workspace shortcut is the profile's name, F3 shows it again", async () => {
  const page = await started();
  await page.keyboard.press("F3");
  const name = page.locator(".prof-name");
  await name.fill("Arena");
  await page.keyboard.press("F1");
  await page.locator(".as-stage").waitFor();
  await page.keyboard.press("F3");
  await expect.poll(() => name.inputValue()).toBe("Arena");
  await expect.poll(() => activeName(page), { timeout: 10_000 }).toBe("Arena");
});

test("Assignment: a program path typed, then a click elsewhere and the layer keys 2 and 1, is still there", async () => {
  const page = await started();
  await page.click(".as-row[data-btn=right]");
  await page.click("[data-control='cat:launch']");
  const path = page.locator("[data-control='launch-path']");
  await path.fill("C:\\Games\\game.exe");
  await page.click(".as-ihead-title");
  await page.keyboard.press("2");
  await page.keyboard.press("1");
  await expect.poll(() => path.inputValue()).toBe("C:\\Games\\game.exe");
});

test("Macros: Enter in a delay applies it and leaves the field, so Ctrl+Z right after takes it back", async () => {
  const page = await started();
  await page.keyboard.press("F2");
  await chooseTemplate(page, "Auto-click (while held)");
  const delay = page.locator(".mac-step-delay .scrub-input").first();
  const before = await delay.inputValue();
  await delay.click();
  await page.keyboard.press("Control+A");
  await page.keyboard.type("123");
  await page.keyboard.press("Enter");
  await expect.poll(() => delay.inputValue()).toBe("123");
  expect(await delay.evaluate((el) => el === document.activeElement)).toBe(false);
  await page.keyboard.press("Control+Z");
  await expect.poll(() => delay.inputValue()).toBe(before);
});

test("Macros: the Auto-click 100 ms template's timed test measures 100 ± 2 ms", async () => {
  const page = await started();
  await page.keyboard.press("F2");
  await chooseTemplate(page, "Auto-click (while held)");
  // Counts the steps played, each lit in its turn: a few cycles, then Stop.
  await page.evaluate(() => {
    const played = { steps: 0 };
    Object.assign(window, { played });
    new MutationObserver((records) => {
      for (const r of records) if ((r.target as Element).classList.contains("playing")) played.steps++;
    }).observe(document.querySelector(".mac-steps")!, { attributes: true, attributeFilter: ["class"], subtree: true });
  });
  await page.locator(".mac-stage").getByRole("button", { name: "Test", exact: true }).click();
  await page.waitForFunction(() => (window as unknown as { played: { steps: number } }).played.steps >= 20, null, { timeout: 10_000 });
  await page.locator(".mac-stage").getByRole("button", { name: "Stop test" }).click();
  const message = page.locator(".toast-msg", { hasText: "measured period" });
  await message.waitFor();
  const period = Number(/period ([\d.,]+) ms/.exec((await message.textContent())!)![1]!.replace(",", "."));
  expect(Math.abs(period - 100)).toBeLessThanOrEqual(2);
});

test("Profiles at 1100 × 680: the program field stays in sight while programs are added with Enter", async () => {
  const page = await started({ width: 1100, height: 680 });
  await page.keyboard.press("F3");
  const field = page.locator(".prof-add-input");
  await field.click();
  for (let i = 1; i <= 16; i++) {
    await page.keyboard.type(`game${i}.exe`);
    await page.keyboard.press("Enter");
  }
  await expect.poll(() => page.locator(".prof-app").count()).toBeGreaterThanOrEqual(16);
  const inSight = () =>
    page.evaluate(() => {
      const focused = document.activeElement!.getBoundingClientRect();
      const body = document.getElementById("insp-body")!.getBoundingClientRect();
      // Within a pixel: boxes fall on fractions of one.
      return focused.top >= body.top - 1 && focused.bottom <= body.bottom + 1;
    });
  await expect.poll(inSight).toBe(true);
  expect(await field.evaluate((el) => el === document.activeElement)).toBe(true);
});
