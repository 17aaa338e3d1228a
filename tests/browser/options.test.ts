// Options, the Swarm II import and the update popover, in the window opened in chromium.
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, expect, test } from "vitest";
import { group, record, swarmFile } from "../fixtures/swarm-file";
import { fakeHost } from "./fake-host";
import { BrowserHarness, screenshot, type Session } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

/** The window without a host, once the simulated mouse is read and in line (a second start: no first-import toast). */
async function started(): Promise<{ session: Session; page: Page }> {
  const session = await harness.session();
  return { session, page: await session.openWarm() };
}

async function openOptions(page: Page): Promise<Locator> {
  await page.keyboard.press("Control+Comma");
  const dialog = page.locator(".options-dialog");
  await dialog.waitFor();
  return dialog;
}

const row = (dialog: Locator, name: string) => dialog.locator(`.opt-row[data-row="${name}"]`);
const toastNow = (page: Page) => page.locator(".toast:not(.leaving)");
const toastText = (page: Page) => toastNow(page).locator(".toast-msg").textContent();

/** Escape inside the toast on screen dismisses it, and the next waiting one shows. */
async function dismissToast(page: Page): Promise<void> {
  await page.evaluate(() => {
    const toast = document.querySelector<HTMLElement>(".toast:not(.leaving)")!;
    toast.tabIndex = -1;
    toast.focus();
  });
  await page.keyboard.press("Escape");
}
/** The switch of a row, clicked through its drawn track like a user does. */
const switchOf = (dialog: Locator, name: string) => row(dialog, name).locator(".switch");
const checked = (dialog: Locator, name: string) => row(dialog, name).getByRole("switch").isChecked();

/** Clicks a button that opens the file picker and answers it with `name` holding `content`. */
async function choose(page: Page, opener: Locator, name: string, content: Uint8Array | string): Promise<void> {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), opener.click()]);
  await chooser.setFiles({ name, mimeType: "application/octet-stream", buffer: Buffer.from(content) });
}

const libraryCount = async (page: Page) => Number(/Macros (\d+)/.exec((await page.locator("#statusbar").textContent())!)![1]);

const SWARM = swarmFile(
  group("Jeux", record({ name: "Fire", count: 3, events: [[0xf0, 1, 30], [0xf0, 0, 50]] }), record({ name: "Reload", events: [[0x15, 1, 0]] })),
  group(null, record({ name: "Back", mode: 1, events: [[0xf3, 1, 10], [0xf3, 0, 20]] })),
);

test("a Swarm file imported twice adds its macros once and reports those already present; Undo takes an import back", async () => {
  const { session, page } = await started();
  const before = await libraryCount(page);
  const dialog = await openOptions(page);
  const importButton = row(dialog, "swarm").getByRole("button", { name: "Import from Swarm…" });

  await choose(page, importButton, "macro_list.dat", SWARM);
  await expect.poll(() => toastText(page)).toBe("3 macros imported (2 groups)");
  expect(await libraryCount(page)).toBe(before + 3);
  expect(await page.locator("#stage").getAttribute("data-ws")).toBe("macros");
  await toastNow(page).getByRole("button", { name: "Undo" }).click();
  await expect.poll(() => libraryCount(page)).toBe(before);
  // The toast's Undo is Ctrl+Z, told the same way.
  await expect.poll(() => toastText(page)).toBe("Undone");
  await dismissToast(page);

  await choose(page, importButton, "macro_list.dat", SWARM);
  await expect.poll(() => libraryCount(page)).toBe(before + 3);
  await choose(page, importButton, "macro_list.dat", SWARM);
  await dismissToast(page); // the second import's report waited behind the first's
  await expect.poll(() => toastText(page)).toBe("0 macros imported (2 groups) · 3 already present");
  expect(await toastNow(page).getByRole("button").count()).toBe(0);
  expect(await libraryCount(page)).toBe(before + 3);
  expect(await dialog.isVisible()).toBe(true);

  await choose(page, importButton, "macro_list.dat", SWARM.subarray(0, SWARM.length - 1));
  await dismissToast(page);
  await expect.poll(() => toastText(page)).toBe(
    "Not a Swarm macro_list.dat file — %APPDATA%\\Turtle Beach\\Swarm II\\Macro\\macro_list.dat",
  );
  expect(await libraryCount(page)).toBe(before + 3);
  expect(session.errors).toEqual([]);
});

test("Options: the rows in order, Restore held back while writing is off, writing off undone after closing, restore, diagnostic, update check, language", async () => {
  const { session, page } = await started();
  const dialog = await openOptions(page);
  expect(await dialog.locator(".dialog-title").textContent()).toBe("Options");
  expect(await dialog.locator(".dialog-desc").textContent()).toBe("Saved automatically");
  expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Close (Esc)");
  expect(await dialog.locator(".opt-title").allTextContents()).toEqual([
    "Language", "Write to the mouse", "Start with Windows", "Export the configuration", "Import a configuration",
    "Original mouse configuration", "Copy the diagnostic", "Import from Swarm…", "Check for updates", "About",
  ]);
  expect(await row(dialog, "about").locator(".opt-desc").textContent()).toMatch(/Local only: no account, no telemetry\.$/);
  expect(await row(dialog, "update").locator(".opt-desc").textContent()).toBe("Quillspark v0.1.2 · www.dervel.com");

  // The backup the first start saved; writing is off, so Restore waits.
  const backup = row(dialog, "backup");
  await expect.poll(() => backup.locator(".opt-desc").textContent()).toMatch(/^Saved on .+ \(5 profiles, 3 macro slot\(s\)\)\./);
  const restore = backup.getByRole("button", { name: "Restore" });
  expect(await restore.isDisabled()).toBe(true);
  expect(await restore.getAttribute("title")).toBe("Turn on “Write to the mouse” first");
  await screenshot(page, "options");

  await switchOf(dialog, "writes").click();
  expect(await checked(dialog, "writes")).toBe(true);
  expect(await restore.isDisabled()).toBe(true); // fixed when the dialog opened
  await switchOf(dialog, "writes").click();
  expect(await checked(dialog, "writes")).toBe(false);
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  await page.keyboard.press("Control+z");
  const again = await openOptions(page);
  expect(await checked(again, "writes")).toBe(true);
  await row(again, "backup").getByRole("button", { name: "Restore" }).click();
  await page.getByRole("dialog", { name: "Restore the original mouse configuration?" }).getByRole("button", { name: "Restore" }).click();
  await expect.poll(() => toastText(page), { timeout: 30_000 }).toBe("Mouse restored to its original configuration");
  await dismissToast(page);

  // Headless chromium refuses the clipboard: the toast shows all the same.
  await row(again, "diag").getByRole("button").click();
  await expect.poll(() => toastText(page)).toBe("Diagnostic copied");
  await dismissToast(page);
  await row(again, "update").getByRole("button").click();
  await expect.poll(() => toastText(page)).toBe("Quillspark v0.1.2 is up to date");

  await row(again, "lang").getByRole("button", { name: "Français" }).click();
  expect(await row(again, "lang").locator(".opt-title").textContent()).toBe("Langue");
  expect(await page.evaluate(() => document.documentElement.lang)).toBe("fr");
  expect(await page.locator(".sb-sync-text").textContent()).toBe("Souris à jour");
  expect(await row(again, "lang").getByRole("button", { name: "Français" }).getAttribute("aria-pressed")).toBe("true");
  expect(session.errors).toEqual([]);
});

test("configuration files: anything but an object with profiles refused; an import keeps this machine's writing and start-up choices, undone only after closing", async () => {
  const { session, page } = await started();
  const dialog = await openOptions(page);
  const importButton = row(dialog, "import").getByRole("button");
  for (const text of ["[1, 2]", '{"macros": []}', "not json"]) {
    await choose(page, importButton, "config.json", text);
    await expect.poll(() => toastText(page)).toBe("Not a Quillspark configuration file");
    await dismissToast(page);
    await toastNow(page).waitFor({ state: "detached" });
  }

  const [download] = await Promise.all([page.waitForEvent("download"), row(dialog, "export").getByRole("button").click()]);
  expect(download.suggestedFilename()).toBe("quillspark-config.json");
  const exported = await new Response((await download.createReadStream()) as unknown as ReadableStream).text();
  const cfg = JSON.parse(exported) as { deviceWrites: boolean; startWithWindows: boolean; profiles: Array<{ name: string }> };
  expect(exported).toBe(JSON.stringify(cfg, null, 2));
  expect([cfg.deviceWrites, cfg.startWithWindows, cfg.profiles.length]).toEqual([false, true, 5]);

  // A file shared by someone else says to write to the mouse and not to start with the
  // session: its profiles come in, this machine's two choices stay.
  const shared = {
    ...cfg,
    deviceWrites: true,
    startWithWindows: false,
    profiles: cfg.profiles.map((p, i) => (i === 0 ? { ...p, name: "Shared" } : p)),
  };
  await choose(page, importButton, "shared.json", JSON.stringify(shared));
  await expect.poll(() => toastText(page)).toBe("Configuration imported");
  expect(await page.locator("#statusbar").textContent()).toContain("Profile Shared");
  expect([await checked(dialog, "writes"), await checked(dialog, "autostart")]).toEqual([false, true]);
  await row(dialog, "writes").getByRole("switch").focus();
  await page.keyboard.press("Control+z"); // nothing while the dialog is open
  expect(await page.locator("#statusbar").textContent()).toContain("Profile Shared");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  await page.keyboard.press("Control+z");
  await expect.poll(() => page.locator("#statusbar").textContent()).toContain(`Profile ${cfg.profiles[0]!.name}`);
  expect(await checked(await openOptions(page), "writes")).toBe(false);
  expect(session.errors).toEqual([]);
});

async function withFakeHost(): Promise<{ session: Session; page: Page }> {
  const session = await harness.session();
  await session.context.addInitScript(fakeHost);
  return { session, page: await session.open() };
}

test("the update popover: Later hides the pill, a manual check offers the version again, a failed install is told", async () => {
  const { session, page } = await withFakeHost();
  const pill = page.locator("#tb-upd");
  await pill.waitFor({ state: "visible" });
  expect(await pill.textContent()).toBe("v0.2.0 available");

  await pill.click();
  const popover = page.getByRole("dialog", { name: "Quillspark v0.2.0 is available" });
  await popover.waitFor();
  expect(await popover.locator(".upd-notes").innerText()).toBe("Faster sync.\nFixes.");
  expect(await popover.locator(".upd-hint").textContent()).toBe(
    "You run v0.1.2. Your system asks for your password, then Quillspark restarts by itself.",
  );
  expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Install and restart");
  await popover.evaluate((el) => Promise.all(el.getAnimations().map((a) => a.finished)));
  const [box, under] = await Promise.all([popover.boundingBox(), pill.boundingBox()]);
  expect(box!.width).toBe(320);
  expect(box!.y).toBeGreaterThan(under!.y + under!.height);
  expect(Math.abs(box!.x + box!.width - (under!.x + under!.width))).toBeLessThan(1);
  await screenshot(page, "update-popover");

  await popover.getByRole("button", { name: "Later" }).click();
  await pill.waitFor({ state: "hidden" });
  expect(await popover.count()).toBe(0);

  await page.locator(".sb-version").click();
  await expect.poll(() => toastText(page)).toBe("v0.2.0 available");
  expect(await pill.isVisible()).toBe(true);
  await toastNow(page).getByRole("button", { name: "Install and restart" }).click();
  await popover.waitFor();
  await popover.getByRole("button", { name: "Install and restart" }).click();
  await expect.poll(() => toastText(page)).toBe("Update failed · download: 404");
  expect(await popover.count()).toBe(0);
  const installs = await page.evaluate(() => (window as unknown as { hostCalls: [string, unknown][] }).hostCalls.filter(([c]) => c === "install_update"));
  expect(installs).toEqual([["install_update", { url: "https://updates.example/q.deb" }]]);
  expect(session.errors).toEqual([]);
});

test("with a host on Linux: no backup yet, and a refused autostart change told while the choice stays", async () => {
  const { session, page } = await withFakeHost();
  await page.locator("#tb-upd").waitFor({ state: "visible" }); // started
  const dialog = await openOptions(page);
  const backup = row(dialog, "backup");
  expect(await backup.locator(".opt-desc").textContent()).toBe("Saved automatically the first time Quillspark reads the mouse.");
  expect(await backup.getByRole("button").count()).toBe(0);

  expect(await row(dialog, "autostart").locator(".opt-title").textContent()).toBe("Start with the session");
  await switchOf(dialog, "autostart").click();
  await expect.poll(() => toastText(page)).toBe("The start-up setting could not be changed · Permission denied");
  expect(await checked(dialog, "autostart")).toBe(false);
  expect(session.errors).toEqual([]);
});
