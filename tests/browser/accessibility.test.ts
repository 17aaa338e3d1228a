// axe-core over the window: each workspace, Options, a menu and the update popover open,
// with no serious or critical finding (WCAG AA contrast for small text among them) and
// landmarks told apart.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, test } from "vitest";
import { accessibilityFaults } from "./axe";
import { fakeHost } from "./fake-host";
import { BrowserHarness } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

async function started(): Promise<Page> {
  const session = await harness.session({ viewport: { width: 1380, height: 860 } });
  return session.openWarm();
}

const WORKSPACES = [
  { key: "F1", ws: "assign" },
  { key: "F2", ws: "macros" },
  { key: "F3", ws: "profiles" },
  { key: "F4", ws: "tester" },
] as const;

test.each(WORKSPACES)("the $ws workspace", async ({ key, ws }) => {
  const page = await started();
  await page.keyboard.press(key);
  await page.waitForFunction((id) => document.querySelector("#stage")?.getAttribute("data-ws") === id, ws);
  expect(await accessibilityFaults(page)).toEqual([]);
});

test("Assignment with a button selected and its picker open", async () => {
  const page = await started();
  await page.click(".as-pic g:nth-of-type(1) path[data-btn=wheelClick]");
  await page.click("[data-control='cat:standard']");
  await page.locator("[data-control='pick:fn:mouse.middle']").waitFor();
  expect(await accessibilityFaults(page)).toEqual([]);
});

test("Assignment on the Easy-Shift layer, where most slots are empty", async () => {
  const page = await started();
  await page.getByRole("button", { name: "Easy-Shift" }).first().click();
  await page.locator(".as-fchip.dim.current").first().waitFor();
  expect(await accessibilityFaults(page)).toEqual([]);
});

test("Options", async () => {
  const page = await started();
  await page.keyboard.press("Control+Comma");
  await page.locator(".options-dialog").waitFor();
  expect(await accessibilityFaults(page)).toEqual([]);
});

test("the profile menu", async () => {
  const page = await started();
  await page.getByRole("button", { name: "Profile" }).click();
  await page.getByRole("menu").waitFor();
  expect(await accessibilityFaults(page)).toEqual([]);
});

test("the update popover", async () => {
  const session = await harness.session({ viewport: { width: 1380, height: 860 } });
  await session.context.addInitScript(fakeHost);
  const page = await session.open();
  await page.locator("#tb-upd").click();
  await page.getByRole("dialog", { name: "Quillspark v0.2.0 is available" }).waitFor();
  expect(await accessibilityFaults(page)).toEqual([]);
});

test.each([
  { locale: "en-US", list: "List", details: "Details" },
  { locale: "fr-FR", list: "Liste", details: "Détails" },
])("the side columns are landmarks of their own, named in $locale", async ({ locale, list, details }) => {
  const session = await harness.session({ locale });
  const page = await session.openInLine();
  expect(await page.getByRole("region", { name: list, exact: true }).getAttribute("id")).toBe("outliner");
  expect(await page.getByRole("region", { name: details, exact: true }).getAttribute("id")).toBe("inspector");
});
