import { afterAll, beforeAll, expect, test } from "vitest";
import { BrowserHarness, screenshot } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

test.each([
  ["en-US", "en"],
  ["fr-FR", "fr"],
])("the page opens without a host in a %s browser: language %s, the icon sprite once, the dark theme", async (locale, lang) => {
  const session = await harness.session({ locale });
  const page = await session.open();
  const seen = await page.evaluate(() => ({
    title: document.title,
    lang: document.documentElement.lang,
    sprites: document.querySelectorAll("#qs-icons").length,
    symbols: document.querySelectorAll("#qs-icons symbol").length,
    background: getComputedStyle(document.body).backgroundColor,
  }));
  expect(seen).toEqual({ title: "Quillspark", lang, sprites: 1, symbols: 46, background: "rgb(9, 12, 21)" });
  await screenshot(page, `page-${lang}`);
  expect(session.errors).toEqual([]);
});
