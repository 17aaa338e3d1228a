// The window opened without a host, against the simulated mouse at its own pace.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { BrowserHarness, closeWhenImportSaved, screenshot, type Session } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

declare global {
  interface Window {
    /** Every toast message and every sync-pill text shown, in order (recorded from the page's start). */
    seen: { toasts: string[]; pill: string[] };
  }
}

/** Records toasts and sync-pill texts as they appear. */
function recordSeen(): void {
  window.seen = { toasts: [], pill: [] };
  new MutationObserver(() => {
    const pill = document.querySelector(".sb-sync-text")?.textContent;
    if (pill && window.seen.pill.at(-1) !== pill) window.seen.pill.push(pill);
    for (const msg of document.querySelectorAll<HTMLElement>(".toast-msg:not([data-seen])")) {
      msg.dataset.seen = "";
      window.seen.toasts.push(msg.textContent!);
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

async function newSession(viewport?: { width: number; height: number }): Promise<Session> {
  const session = await harness.session(viewport ? { viewport } : {});
  await session.context.addInitScript(recordSeen);
  return session;
}

const started = (session: Session): Promise<Page> => session.openInLine();
const warmStart = async (query = ""): Promise<Page> => (await newSession()).openWarm(query);

const toastShown = (page: Page, message: string) =>
  page.waitForFunction((m) => window.seen.toasts.includes(m), message, { timeout: 30_000 });

const pillShows = (page: Page, pattern: RegExp) =>
  page.waitForFunction(
    ([source, flags]) => new RegExp(source!, flags).test(document.querySelector(".sb-sync-text")?.textContent ?? ""),
    [pattern.source, pattern.flags],
    { timeout: 30_000 },
  );

const seen = (page: Page) => page.evaluate(() => window.seen);
const text = (page: Page, selector: string) => page.locator(selector).first().textContent();

async function chooseInProfileMenu(page: Page, label: string): Promise<void> {
  await page.click("#ctx-profile");
  await page.locator(".menu").getByText(label, { exact: true }).click();
}

/** Duplicates the active profile into slot 2 (new macros and a new table for the mouse), then lets its toast go. */
async function editSomething(page: Page): Promise<void> {
  await chooseInProfileMenu(page, "→ 2 · Profile 2");
  await page.focus(".toast button");
  await page.keyboard.press("Escape");
}

async function rename(page: Page, name: string): Promise<void> {
  await chooseInProfileMenu(page, "Rename profile…");
  await page.fill(".dialog input", name);
  await page.keyboard.press("Enter");
}

async function turnWritingOn(page: Page): Promise<void> {
  await page.locator(".banner button", { hasText: "Turn writing on" }).click();
  await page.locator(".dialog .btn-primary", { hasText: "Turn writing on" }).click();
}

describe("start", () => {
  test("the first start imports the mouse with its toast, the next one does not", async () => {
    const session = await newSession();
    const first = await started(session);
    expect((await seen(first)).toasts).toEqual(["Mouse configuration imported: nothing was changed on it"]);
    expect(await text(first, "#statusbar .sb-device")).toBe("KONE XP Air simulation");
    expect(await text(first, "#tb-center")).toBe("KONE XP Air60 %·Profile 1");
    await screenshot(first, "shell-1380x860");
    await closeWhenImportSaved(first);

    const next = await started(session);
    await next.waitForTimeout(500);
    expect((await seen(next)).toasts).toEqual([]);
    expect(session.errors).toEqual([]);
  });
});

describe("writing to the mouse", () => {
  test("an edit waits, stays unwritten while writing is off, then is written once writing is on", async () => {
    const session = await newSession();
    const page = await started(session);
    await editSomething(page);
    await pillShows(page, /^Mouse writes off · \d+ change\(s\) not written$/);
    const queued = Number(/· (\d+) change/.exec((await text(page, ".sb-sync-text"))!)![1]);
    expect(queued).toBeGreaterThan(1);
    expect(await text(page, "#stage .banner-title")).toBe(`${queued} change(s) not sent to the mouse`);
    expect((await seen(page)).pill.slice(-2)).toEqual(["Changes pending…", `Mouse writes off · ${queued} change(s) not written`]);
    await screenshot(page, "shell-writes-off-1380x860");

    await turnWritingOn(page);
    await pillShows(page, /^Mouse up to date$/);
    const pill = (await seen(page)).pill;
    const writing = pill.filter((t) => t.startsWith("Writing "));
    expect(writing.length).toBeGreaterThan(1);
    for (const t of writing) expect(t).toMatch(/^Writing (macro P2·\d+|buttons P2) · \d+%( · [2-9] left)?$/);
    expect(writing.at(-1)).toMatch(/^Writing buttons P2 · \d+%$/);
    expect(await page.locator(".banner").count()).toBe(0);
    expect(session.errors).toEqual([]);
  });

  test("a 200-character error shows its first 90 characters, and whole in the tooltip and the toast", async () => {
    const error = Array.from({ length: 20 }, (_, i) => `failure${String(i).padStart(2, "0")} `).join("");
    expect(error).toHaveLength(200);
    const page = await warmStart(`?mockFail=${encodeURIComponent(error)}`);
    await editSomething(page);
    await pillShows(page, /^Mouse writes off/);
    await turnWritingOn(page);
    await pillShows(page, /^Mouse error/);
    expect(await text(page, ".sb-sync-text")).toBe(`Mouse error · ${error.slice(0, 90)}`);
    expect(await page.getAttribute(".sb-sync", "title")).toBe(error);
    await toastShown(page, `Mouse error · ${error}`);
  });
});

describe("banners", () => {
  test("with the Swarm and writes-off banners both shown, a toast sits below them and leaves Turn writing on reachable", async () => {
    const page = await warmStart("?mockSwarm");
    await editSomething(page);
    await page.locator("#stage .banner").nth(1).waitFor();
    await chooseInProfileMenu(page, "→ 3 · Profile 3");
    await toastShown(page, "Copied into slot 3");
    await pillShows(page, /^Mouse writes off/); // the writes-off banner is back after the pending change
    // Measured in one go: every render rebuilds the banners.
    const seenThere = await page.evaluate(() => {
      const toast = [...document.querySelectorAll(".toast:not(.leaving)")].find((t) => t.textContent?.includes("slot 3"))!;
      const banners = document.querySelectorAll("#stage .banner");
      const fix = [...banners[1]!.querySelectorAll("button")].find((b) => b.textContent === "Turn writing on")!.getBoundingClientRect();
      return {
        below: toast.getBoundingClientRect().top > banners[1]!.getBoundingClientRect().bottom,
        onFix: document.elementFromPoint(fix.x + fix.width / 2, fix.y + fix.height / 2)?.closest("button")?.textContent,
      };
    });
    expect(seenThere).toEqual({ below: true, onFix: "Turn writing on" });
    await screenshot(page, "shell-two-banners-toast-1380x860");
  });
});

describe("shortcuts", () => {
  test("F1–F4 switch workspaces even while typing; 2 there types", async () => {
    const page = await started(await newSession());
    await page.evaluate(() => document.body.append(Object.assign(document.createElement("input"), { id: "typing" })));
    await page.focus("#typing");
    const current = () => page.getAttribute("[role='tab'][aria-selected='true']", "data-control");
    for (const [key, ws] of [["F2", "macros"], ["F3", "profiles"], ["F4", "tester"], ["F1", "assign"]]) {
      await page.keyboard.press(key!);
      expect(await current()).toBe(`tab:${ws}`);
      expect(await page.getAttribute("#stage", "data-ws")).toBe(ws);
    }
    await page.keyboard.press("2");
    expect(await page.inputValue("#typing")).toBe("2");
    expect(await page.getAttribute("#ctx-tools .seg-item.current", "data-control")).toBe("layer:primary");
    await page.click("#stage");
    await page.keyboard.press("2");
    expect(await page.getAttribute("#ctx-tools .seg-item.current", "data-control")).toBe("layer:shift");
  });

  test("Ctrl+Z and Ctrl+Y undo and redo with their toasts", async () => {
    const page = await warmStart();
    // A change right after another one is drawn at the next frame.
    const shownName = () => expect.poll(() => text(page, ".ctx-profile-name"));
    await rename(page, "Aim");
    await shownName().toBe("Aim");
    await page.keyboard.press("Control+z");
    await shownName().toBe("Profile 1");
    await page.keyboard.press("Control+y");
    await shownName().toBe("Aim");
    await toastShown(page, "Undone");
    await page.locator(".toast", { hasText: "Undone" }).hover();
    await page.mouse.move(0, 400);
    await toastShown(page, "Redone");
    expect((await seen(page)).toasts).toEqual(["Undone", "Redone"]);
  });

  test("Escape closes an open menu only; every shortcut is dead while a dialog is open", async () => {
    const page = await warmStart();
    await page.click("#ctx-profile");
    await page.keyboard.press("Escape");
    expect(await page.locator(".menu").count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.id)).toBe("ctx-profile");

    await rename(page, "Aim");
    await chooseInProfileMenu(page, "Rename profile…");
    await page.waitForSelector(".dialog");
    await page.click(".dialog-title");
    for (const key of ["F3", "Control+z", "Control+y", "2"]) await page.keyboard.press(key);
    expect(await page.getAttribute("#stage", "data-ws")).toBe("assign");
    expect(await page.getAttribute("#ctx-tools .seg-item.current", "data-control")).toBe("layer:primary");
    await page.keyboard.press("Escape");
    expect(await page.locator(".dialog").count()).toBe(0);
    expect(await text(page, ".ctx-profile-name")).toBe("Aim");
    expect((await seen(page)).toasts).not.toContain("Undone");
  });
});

describe("profile menu", () => {
  test("the profile in slot 3 offers duplication into slots 1, 2, 4 and 5", async () => {
    const page = await started(await newSession());
    await chooseInProfileMenu(page, "3 · Profile 3");
    await page.click("#ctx-profile");
    const offered = page.locator(".menu .menu-item .menu-label", { hasText: "→" });
    await offered.first().waitFor();
    expect(await offered.allTextContents()).toEqual(["→ 1 · Profile 1", "→ 2 · Profile 2", "→ 4 · Profile 4", "→ 5 · Profile 5"]);
  });
});

/** Whether an element shows all of its text, without an ellipsis or a cut. */
const whole = (page: Page, selector: string) =>
  page.locator(selector).first().evaluate((el) => el.scrollWidth <= el.clientWidth && el.getBoundingClientRect().right <= window.innerWidth);

const LONG_NAME = "Ranked nights: Valorant, Apex Legends, Overwatch 2 and CS2 with Léa";

/** Whether the status bar's profile name has room for its first `n` characters and an ellipsis. */
const profileNameKeeps = (page: Page, n: number) =>
  page.locator(".sb-profile b").first().evaluate((el, n) => {
    const range = document.createRange();
    range.setStart(el.firstChild!, 0);
    range.setEnd(el.firstChild!, n);
    const probe = document.createElement("b");
    probe.className = el.className;
    probe.style.position = "absolute";
    probe.textContent = "…";
    el.parentElement!.append(probe);
    const ellipsis = probe.getBoundingClientRect().width;
    probe.remove();
    return el.getBoundingClientRect().width + 0.5 >= range.getBoundingClientRect().width + ellipsis;
  }, n);

describe("narrow window", () => {
  test.each([
    ["en", /^Mouse writes off/],
    ["fr", /^Écriture souris coupée/],
  ])("at 1100 × 680 a 67-character profile name gives way before the sync text and the link (%s)", async (lang, writesOff) => {
    expect(LONG_NAME).toHaveLength(67);
    const session = await newSession({ width: 1100, height: 680 });
    const first = await session.openInLine();
    await rename(first, LONG_NAME);
    await editSomething(first);
    await pillShows(first, /^Mouse writes off/);
    await first.evaluate((l) => localStorage.setItem("quillspark.lang", l), lang);
    await first.waitForFunction(() => localStorage.getItem("quillspark.config.v1")?.includes("Valorant"));
    await first.close();
    const page = await session.open();
    await pillShows(page, writesOff);

    expect(await whole(page, ".sb-sync-text")).toBe(true);
    expect(await whole(page, ".sb-link")).toBe(true);
    expect(await whole(page, ".sb-version")).toBe(true);
    for (const name of [".sb-profile b", "#tb-center .tb-profile"]) {
      expect(await whole(page, name)).toBe(false);
      expect(await page.getAttribute(name, "title")).toBe(LONG_NAME);
    }
    expect(await profileNameKeeps(page, 12)).toBe(true);
    const [kind, centre, options] = await Promise.all(["#tb-kind", "#tb-center", "#tb-options"].map((s) => page.locator(s).boundingBox()));
    expect(centre!.x).toBeGreaterThan(kind!.x + kind!.width + 24);
    expect(centre!.x + centre!.width).toBeLessThan(options!.x - 24);
    await screenshot(page, `shell-long-name-1100x680-${lang}`);
    expect(session.errors).toEqual([]);
  });

  test("in French at 1100 × 680 with writes off and a save, the status bar keeps the profile's short name whole", async () => {
    const session = await newSession({ width: 1100, height: 680 });
    const first = await started(session);
    await first.evaluate(() => localStorage.setItem("quillspark.lang", "fr"));
    // The profiles keep the English names the first start gave them.
    await closeWhenImportSaved(first);
    const page = await session.openInLine();
    await editSomething(page);
    await pillShows(page, /^Écriture souris coupée/);
    await page.waitForFunction(() => document.querySelector(".sb-saved")?.textContent !== "");
    expect(await text(page, ".sb-profile b")).toBe("Profile 1");
    expect(await whole(page, ".sb-profile b")).toBe(true);
    expect(await whole(page, ".sb-link")).toBe(true);
    expect(session.errors).toEqual([]);
  });

  test("at 1100 × 680 the columns narrow and the key caps and the Layer label go", async () => {
    const page = await started(await newSession({ width: 1100, height: 680 }));
    await editSomething(page);
    await pillShows(page, /^Mouse writes off/);
    const widths = await page.evaluate(() =>
      ["outliner", "inspector"].map((id) => Math.round(document.getElementById(id)!.getBoundingClientRect().width)),
    );
    expect(widths).toEqual([240, 320]);
    expect(await page.locator(".ctx-layer-label").isVisible()).toBe(false);
    expect(await page.locator(".ctx-tab .kcap").first().isVisible()).toBe(false);
    await screenshot(page, "shell-1100x680");
  });
});
