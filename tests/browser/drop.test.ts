// Files dropped onto the window, in chromium: a Swarm macro file and an exported
// configuration go through their imports; anything else is refused with a toast.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, test } from "vitest";
import { group, record, swarmFile } from "../fixtures/swarm-file";
import { BrowserHarness, screenshot, type Session } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

async function started(opts: Parameters<BrowserHarness["session"]>[0] = {}): Promise<{ session: Session; page: Page }> {
  const session = await harness.session(opts);
  return { session, page: await session.openWarm() };
}

const SWARM = swarmFile(
  group("Jeux", record({ name: "Fire", count: 3, events: [[0xf0, 1, 30], [0xf0, 0, 50]] }), record({ name: "Reload", events: [[0x15, 1, 0]] })),
  group(null, record({ name: "Back", mode: 1, events: [[0xf3, 1, 10], [0xf3, 0, 20]] })),
);

interface Dragged {
  name: string;
  content: number[] | string;
}

/**
 * Drags `files` (or plain text) over the window as a file manager does, entering on
 * `selector`; true when the page took the drag over from the engine.
 */
async function dragOver(page: Page, files: Dragged[], selector = "#stage", text?: string): Promise<boolean> {
  return page.evaluate(
    ({ files, selector, text }) => {
      const data = new DataTransfer();
      for (const f of files) data.items.add(new File([typeof f.content === "string" ? f.content : new Uint8Array(f.content)], f.name));
      if (text !== undefined) data.setData("text/plain", text);
      Object.assign(window, { dragged: data });
      const target = document.querySelector(selector)!;
      target.dispatchEvent(new DragEvent("dragenter", { dataTransfer: data, bubbles: true, cancelable: true }));
      // Once the overlay shows, the pointer is over it.
      const over = new DragEvent("dragover", { dataTransfer: data, bubbles: true, cancelable: true });
      (document.querySelector(".drop-overlay") ?? target).dispatchEvent(over);
      return over.defaultPrevented;
    },
    { files, selector, text },
  );
}

/** Releases what `dragOver` dragged where the pointer is; true when the page kept the drop from its default. */
async function drop(page: Page, selector = ".drop-overlay"): Promise<boolean> {
  return page.evaluate((selector) => {
    const event = new DragEvent("drop", { dataTransfer: (window as unknown as { dragged: DataTransfer }).dragged, bubbles: true, cancelable: true });
    document.querySelector(selector)!.dispatchEvent(event);
    return event.defaultPrevented;
  }, selector);
}

const toastNow = (page: Page) => page.locator(".toast:not(.leaving)");
const toastText = (page: Page) => toastNow(page).locator(".toast-msg").textContent();
const libraryCount = async (page: Page) => Number(/Macros (\d+)/.exec((await page.locator("#statusbar").textContent())!)![1]);
const swarmDrop = (name = "macro_list.dat"): Dragged => ({ name, content: [...SWARM] });

/** Escape inside the toast on screen dismisses it. */
async function dismissToast(page: Page): Promise<void> {
  await page.evaluate(() => {
    const toast = document.querySelector<HTMLElement>(".toast:not(.leaving)")!;
    toast.tabIndex = -1;
    toast.focus();
  });
  await page.keyboard.press("Escape");
  await toastNow(page).waitFor({ state: "detached" });
}

test("a dropped Swarm macro file is imported as from Options, with Undo; the window frames where it lands", async () => {
  const { session, page } = await started();
  const before = await libraryCount(page);

  expect(await dragOver(page, [swarmDrop("MACRO_LIST.DAT")])).toBe(true);
  const overlay = page.locator(".drop-overlay");
  expect(await overlay.locator(".drop-title").textContent()).toBe("Drop to import");
  expect(await overlay.locator(".drop-kinds li").allTextContents()).toEqual([
    "Swarm macro file (.dat): its macros join the library",
    "Exported configuration (.json): replaces profiles and macros",
  ]);
  await screenshot(page, "drop-overlay-1380-en");

  expect(await drop(page)).toBe(true);
  expect(await overlay.count()).toBe(0);
  await expect.poll(() => toastText(page)).toBe("3 macros imported (2 groups)");
  expect(await libraryCount(page)).toBe(before + 3);
  expect(await page.locator("#stage").getAttribute("data-ws")).toBe("macros");
  await toastNow(page).getByRole("button", { name: "Undo" }).click();
  await expect.poll(() => libraryCount(page)).toBe(before);
  expect(page.url()).toMatch(/index\.html$/);
  expect(session.errors).toEqual([]);
});

test("an unrelated file, or several files, are refused and change nothing; a configuration file replaces the configuration", async () => {
  const { session, page } = await started();
  const before = await libraryCount(page);
  const profile = () => page.locator("#ctx-right .ctx-profile-name").textContent();
  const profileBefore = await profile();

  await dragOver(page, [{ name: "notes.txt", content: "hello" }]);
  expect(await drop(page)).toBe(true);
  await expect.poll(() => toastText(page)).toBe(
    "“notes.txt” cannot be imported: drop a Swarm macro file (.dat) or an exported configuration (.json)",
  );
  expect(await toastNow(page).getByRole("button").count()).toBe(0);
  await screenshot(page, "drop-refused-1380-en");
  await dismissToast(page);

  await dragOver(page, [swarmDrop(), { name: "quillspark-config.json", content: "{}" }]);
  await drop(page);
  await expect.poll(() => toastText(page)).toBe("Drop one file at a time");
  await dismissToast(page);
  expect(await libraryCount(page)).toBe(before);
  expect(await page.locator("#stage").getAttribute("data-ws")).toBe("assign");

  await dragOver(page, [{ name: "quillspark-config.json", content: "[1, 2]" }]);
  await drop(page);
  await expect.poll(() => toastText(page)).toBe("Not a Quillspark configuration file");
  await dismissToast(page);

  // The stored configuration with its active profile renamed, as an exported file.
  const exported = await page.evaluate(() => {
    const cfg = JSON.parse(localStorage.getItem("quillspark.config.v1")!) as { activeProfileId: string; profiles: { id: string; name: string }[] };
    cfg.profiles.find((p) => p.id === cfg.activeProfileId)!.name = "Dropped";
    return JSON.stringify(cfg, null, 2);
  });
  await dragOver(page, [{ name: "Quillspark-Config.JSON", content: exported }]);
  await drop(page);
  await expect.poll(() => toastText(page)).toBe("Configuration imported");
  expect(await profile()).toBe("Dropped");
  await toastNow(page).getByRole("button", { name: "Undo" }).click();
  await expect.poll(profile).toBe(profileBefore);
  expect(session.errors).toEqual([]);
});

test("leaving the window takes the frame away; dragged text goes into a text field only, never onto the page", async () => {
  const { page } = await started();
  await dragOver(page, [swarmDrop()]);
  await page.locator(".drop-overlay").dispatchEvent("dragleave");
  expect(await page.locator(".drop-overlay").count()).toBe(0);

  expect(await dragOver(page, [], "#stage", "https://example.com/")).toBe(true);
  expect(await drop(page, "#stage")).toBe(true);
  expect(await page.locator(".drop-overlay").count()).toBe(0);

  await page.keyboard.press("F3");
  expect(await dragOver(page, [], ".prof-add-input", "game.exe")).toBe(false);
  expect(await drop(page, ".prof-add-input")).toBe(false);
});

test.each([
  [{ width: 1380, height: 860 }, "fr-FR", "1380-fr"],
  [{ width: 1100, height: 680 }, "en-US", "1100-en"],
  [{ width: 1100, height: 680 }, "fr-FR", "1100-fr"],
])("the frame and the refusal at %j in %s", async (viewport, locale, name) => {
  const { page } = await started({ viewport, locale });
  await dragOver(page, [{ name: "a-rather-long-screenshot-name-from-the-desktop-2024-05-12.png", content: "x" }]);
  if (locale === "fr-FR") expect(await page.locator(".drop-title").textContent()).toBe("Déposez pour importer");
  await screenshot(page, `drop-overlay-${name}`);
  await drop(page);
  await toastNow(page).waitFor();
  await screenshot(page, `drop-refused-${name}`);
});
