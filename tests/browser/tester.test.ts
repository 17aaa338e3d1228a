// The Test workspace in chromium: clicks received in the pad and measured, keys swallowed
// while listening, and how the zone looks at two window sizes in both languages.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { BrowserHarness, screenshot, type Session } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

const LARGE = { width: 1380, height: 860 };
const SMALL = { width: 1100, height: 680 };

/** The window on its second start (no first-import toast) in English, or a third one in French, in the Test workspace. */
async function inTester(lang: "en" | "fr" = "en"): Promise<{ session: Session; page: Page }> {
  const session = await harness.session({ viewport: LARGE });
  let page = await session.openWarm();
  if (lang === "fr") {
    await page.evaluate(() => localStorage.setItem("quillspark.lang", "fr"));
    await page.close();
    page = await session.open();
    await page.waitForFunction(() => document.querySelector(".sb-sync-text")?.textContent === "Souris à jour");
  }
  await page.keyboard.press("F4");
  await page.locator(".tz-pad").waitFor();
  return { session, page };
}

const toggle = (page: Page) => page.locator('.tz-toolbar [data-control="tz-toggle"]');
const listening = (page: Page) => page.locator(".tz-pad.armed");
const stat = (page: Page, label: string) =>
  page.locator(".tz-stat", { has: page.locator(".tz-stat-label", { hasText: label }) }).locator(".tz-num");
const logRows = (page: Page) => page.locator(".tz-log-row");

/**
 * Clicks the middle of the pad `count` times, each press due `paceMs` after the one
 * before; returns the mean time between the presses as sent (a loaded machine may send
 * them later than due).
 */
async function clickPad(page: Page, count: number, paceMs: number): Promise<number> {
  const box = (await page.locator(".tz-pad").boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const sent: number[] = [];
  const start = performance.now();
  for (let i = 0; i < count; i++) {
    const due = start + i * paceMs;
    if (due > performance.now()) await new Promise((resolve) => setTimeout(resolve, due - performance.now()));
    sent.push(performance.now());
    await page.mouse.down();
    await page.mouse.up();
  }
  return (sent.at(-1)! - sent[0]!) / (count - 1);
}

async function startListening(page: Page): Promise<void> {
  await toggle(page).click();
  await listening(page).waitFor();
}

describe("listening", () => {
  test("twenty clicks at a steady pace give 19 intervals and their period", async () => {
    const { session, page } = await inTester();
    await startListening(page);
    const pace = await clickPad(page, 20, 100);
    await page.waitForFunction(() => document.querySelectorAll(".tz-bar").length === 19);

    expect(await stat(page, "Events").textContent()).toBe("40");
    expect(await page.locator(".tz-main").textContent()).toBe("Left click");
    const period = Number(await stat(page, "Period").textContent());
    expect(Math.abs(period - pace)).toBeLessThan(5);
    expect(Number(await stat(page, "Rate").textContent())).toBeCloseTo(1000 / period, 0);
    expect(await page.locator(".tz-in-row").first().textContent()).toMatch(/^Left click×20\d/);
    expect(await logRows(page).count()).toBe(40);
    expect(await logRows(page).first().locator(".tz-log-arrow").textContent()).toBe("↑");
    // The clicks stayed in the pad: nothing else was pressed or focused.
    expect(await page.evaluate(() => document.activeElement?.closest(".tz-toolbar") !== null)).toBe(true);

    // Wheel notches count in the pad too, without scrolling the stage.
    await page.mouse.wheel(0, 120);
    await page.mouse.wheel(0, 120);
    await page.waitForFunction(() => document.querySelector(".tz-in-row:nth-child(2)")?.textContent?.startsWith("Wheel down×2"));
    expect(await logRows(page).first().textContent()).toMatch(/⟳Wheel down$/);
    expect(await page.evaluate(() => document.querySelector(".tz-sheet")!.scrollTop)).toBe(0);
    expect(session.errors).toEqual([]);
  });

  test("F2 and Ctrl+Z are logged, not obeyed; Escape stops, and F2 then switches again", async () => {
    const { session, page } = await inTester();
    await startListening(page);
    await page.keyboard.press("F2");
    await page.keyboard.press("Control+z");
    await page.waitForFunction(() => document.querySelectorAll(".tz-log-row").length === 6);
    expect(await page.locator(".tz-log-label").allTextContents()).toEqual(["Left Ctrl", "Z", "Z", "Left Ctrl", "F2", "F2"]);
    expect(await page.locator(".tz-log-arrow").allTextContents()).toEqual(["↑", "↑", "↓", "↓", "↑", "↓"]);
    expect(await page.getAttribute("#stage", "data-ws")).toBe("tester");

    await page.keyboard.press("Escape");
    await page.locator(".tz-pad:not(.armed)").waitFor();
    expect(await toggle(page).textContent()).toBe("Start the test");
    expect(await logRows(page).count()).toBe(6);
    await page.keyboard.press("F2");
    await page.waitForFunction(() => document.querySelector("#stage")?.getAttribute("data-ws") === "macros");
    expect(session.errors).toEqual([]);
  });
});

describe("looks", () => {
  // The library holds the simulated mouse's macros once imported.
  for (const lang of ["en", "fr"] as const) {
    test(`measured clicks against a 108 ms macro, ${lang}`, async () => {
      const { session, page } = await inTester(lang);
      await page.locator(".tz-cmp", { hasText: "FireRightClick" }).click();
      await startListening(page);
      await clickPad(page, 16, 100);
      await page.waitForFunction(() => document.querySelectorAll(".tz-bar").length === 15);
      await screenshot(page, `tester-${lang}-1380x860`);
      await page.setViewportSize(SMALL);
      await screenshot(page, `tester-${lang}-1100x680`);
      await page.keyboard.press("Escape");
      await page.locator(".tz-pad:not(.armed)").waitFor();
      await screenshot(page, `tester-${lang}-idle-1100x680`);
      expect(session.errors).toEqual([]);
    });
  }
});
