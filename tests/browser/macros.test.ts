// The Macros workspace in the window opened in chromium, against the simulated mouse.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { BrowserHarness, screenshot, type Session } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

declare global {
  interface Window {
    /** Every sync-pill text shown, in order, from the page's start. */
    pills: string[];
  }
}

function recordPills(): void {
  window.pills = [];
  new MutationObserver(() => {
    const pill = document.querySelector(".sb-sync-text")?.textContent;
    if (pill && window.pills.at(-1) !== pill) window.pills.push(pill);
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

/** Waits for the value to come: a loaded machine may take a while to draw. */
const poll = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 30_000 });

const CONFIG_KEY = "quillspark.config.v1";
const MOUSE_KEY = "quillspark.mockMouse.v1";

interface StoredStep {
  id: string;
  t: string;
  [field: string]: unknown;
}
interface StoredMacro {
  id: string;
  name: string;
  steps: StoredStep[];
  playback: { mode: string; count: number; gapMs: number };
}
interface StoredConfig {
  deviceWrites: boolean;
  macros: StoredMacro[];
  profiles: Array<{ bindings: Record<string, { primary: unknown; shift: unknown }> }>;
}

/** A second start (no first-import toast), in Macros. */
async function inMacros(viewport?: { width: number; height: number }): Promise<{ session: Session; page: Page }> {
  const session = await harness.session(viewport ? { viewport } : {});
  await session.context.addInitScript(recordPills);
  const page = await session.openWarm();
  await page.keyboard.press("F2");
  await page.locator("#stage .mac-stage, #stage .empty").first().waitFor();
  return { session, page };
}

/** Changes the stored configuration, then starts again on it, in Macros. */
async function restartWith(session: Session, page: Page, edit: (cfg: StoredConfig) => void): Promise<Page> {
  const cfg = JSON.parse((await page.evaluate((key) => localStorage.getItem(key), CONFIG_KEY))!) as StoredConfig;
  edit(cfg);
  await page.evaluate(([key, text]) => localStorage.setItem(key!, text!), [CONFIG_KEY, JSON.stringify(cfg)]);
  await page.close();
  const next = await session.open();
  // Read and settled: in line, or with edits waiting for writing to be turned on.
  await next.waitForFunction(() => document.querySelector(".sb-sync .dot-ok, .sb-sync .dot-idle") !== null, null, { timeout: 30_000 });
  await next.keyboard.press("F2");
  await next.locator("#stage .mac-stage").waitFor();
  return next;
}

const steps = (page: Page) =>
  page.locator(".mac-step").evaluateAll((rows) =>
    rows.map((row) => {
      const delay = row.querySelector<HTMLInputElement>(".scrub-input");
      return delay ? "wait" : `${row.querySelector(".mac-step-text")!.textContent} ${row.querySelector(".mac-flip")!.textContent}`;
    }),
  );
const laneLabels = (page: Page) => page.locator(".mac-tl .tl-label").allTextContents();
const toastNow = (page: Page) => page.locator(".toast:not(.leaving)");
const selectedName = (page: Page) => page.locator("#insp-head .mac-name").inputValue();
const row = (page: Page, name: string) => page.locator(".mac-row", { hasText: name });

async function chooseTemplate(page: Page, label: string): Promise<void> {
  await page.locator(".mac-ol-foot").getByRole("button", { name: "Templates" }).click();
  await page.locator(".menu").getByRole("menuitem", { name: label }).click();
}

describe("recording", () => {
  test("keys and clicks in the zone become steps and a timeline; shortcuts do not fire; one undo takes the whole recording back", async () => {
    const { session, page } = await inMacros();
    await page.getByRole("button", { name: "New macro" }).first().click();
    expect(await selectedName(page)).toBe("New macro");
    await page.locator(".mac-empty-actions").getByRole("button", { name: "Record" }).click();
    const zone = page.locator(".mac-rec-zone");
    await zone.waitFor();
    expect(await page.locator(".mac-toolbar .mac-record").getAttribute("aria-pressed")).toBe("true");

    await page.keyboard.press("KeyA");
    await page.keyboard.press("F3"); // recorded, not a workspace switch
    await zone.click({ position: { x: 40, y: 20 } });
    await page.mouse.move(10, 300); // outside the zone: a click there is not recorded
    await page.mouse.down();
    await page.mouse.up();
    await poll(() => page.locator("#mac-rec-live").textContent()).toMatch(/^11 · [\d,]+ ms$/);
    await page.keyboard.press("Escape");
    await zone.waitFor({ state: "detached" });

    expect(await page.getAttribute("#stage", "data-ws")).toBe("macros");
    expect(await steps(page)).toEqual([
      "A press", "wait", "A release", "wait", "F3 press", "wait", "F3 release", "wait", "Left click press", "wait", "Left click release",
    ]);
    expect(await laneLabels(page)).toEqual(["A", "F3", "Left click"]);
    // Bars are drawn as one path per kind of input: two keys, one mouse button.
    const bars = (kind: string) => page.locator(`.mac-tl .tl-bar.tl-${kind}`).evaluate((path) => path.getAttribute("d")!.split("M").length - 1);
    expect([await bars("key"), await bars("mouse")]).toEqual([2, 1]);

    await page.keyboard.press("Control+z");
    await page.locator(".mac-sheet .empty").waitFor();
    expect(await selectedName(page)).toBe("New macro");
    expect(session.errors).toEqual([]);
  });

  test("with the delays off, the recording appends to what the macro holds with 20 ms between events", async () => {
    const { page } = await inMacros();
    await chooseTemplate(page, "Double click");
    await page.getByRole("switch", { name: "Record the delays" }).click({ force: true });
    expect(await page.locator(".mac-toolbar-hint").textContent()).toBe("Fixed delay 20 ms between events");
    await page.locator(".mac-toolbar").getByRole("button", { name: "Record" }).click();
    await page.keyboard.down("ShiftLeft");
    await page.keyboard.up("ShiftLeft");
    await page.locator(".mac-toolbar").getByRole("button", { name: "Stop" }).click();
    await page.locator(".mac-rec-zone").waitFor({ state: "detached" });
    const delays = await page.locator(".mac-step .scrub-input").evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value));
    expect(delays).toEqual(["10", "40", "10", "20", "20"]);
    expect((await steps(page)).slice(-3)).toEqual(["Left Shift press", "wait", "Left Shift release"]);
  });
});

test("a left press inside the zone released outside it, then a click inside: both presses are recorded", async () => {
  const { page } = await inMacros();
  await page.getByRole("button", { name: "New macro" }).first().click();
  await page.locator(".mac-empty-actions").getByRole("button", { name: "Record" }).click();
  const zone = page.locator(".mac-rec-zone");
  const box = (await zone.boundingBox())!;
  await page.mouse.move(box.x + 40, box.y + 20);
  await page.mouse.down();
  await page.mouse.move(10, 300);
  await page.mouse.up();
  await zone.click({ position: { x: 40, y: 20 } });
  await poll(() => page.locator("#mac-rec-live").textContent()).toMatch(/^5 · /);
  await page.keyboard.press("Escape");
  await zone.waitFor({ state: "detached" });
  expect(await steps(page)).toEqual(["Left click press", "wait", "Left click press", "wait", "Left click release"]);
});

describe("at every width", () => {
  test.each([
    [1380, "fr"],
    [1100, "en"],
    [900, "en"],
  ] as const)("at %i px (%s) the timeline's text stays at least 11 px, and the fixed-delay hint keeps the toolbar on one line", async (width, lang) => {
    const { session, page: first } = await inMacros({ width, height: 680 });
    await first.evaluate((l) => localStorage.setItem("quillspark.lang", l), lang);
    const page = await restartWith(session, first, (cfg) => {
      cfg.macros[0]!.steps = ["KeyA", "KeyB", "ShiftLeft"].flatMap((code, i) => [
        { id: `d${i}`, t: "key", code, down: true },
        { id: `w${i}`, t: "delay", ms: 430 },
        { id: `u${i}`, t: "key", code, down: false },
      ]);
    });
    await page.locator(".mac-row").first().click();
    const texts = await page.locator(".mac-tl .tl-label, .mac-tl .tl-axis").evaluateAll((els) =>
      els.filter((el) => el.getClientRects().length > 0).map((el) => ({ text: el.textContent, box: el.getBoundingClientRect().toJSON() as DOMRect })),
    );
    expect(texts.length).toBeGreaterThan(4);
    for (const { box } of texts) expect(box.height).toBeGreaterThanOrEqual(11);
    // The times shown do not run into each other.
    const axis = await page.locator(".mac-tl .tl-axis").evaluateAll((els) =>
      els.filter((el) => el.getClientRects().length > 0).map((el) => el.getBoundingClientRect().toJSON() as DOMRect),
    );
    for (let i = 1; i < axis.length; i++) expect(axis[i]!.left).toBeGreaterThanOrEqual(axis[i - 1]!.right);

    const toolbar = page.locator(".mac-toolbar");
    const height = (await toolbar.boundingBox())!.height;
    await toolbar.getByRole("switch").click({ force: true });
    const hint = page.locator(".mac-toolbar-hint");
    const text = lang === "fr" ? "Délai fixe de 20 ms entre les événements" : "Fixed delay 20 ms between events";
    expect(await hint.textContent()).toBe(text);
    expect(await hint.getAttribute("title")).toBe(text);
    expect((await toolbar.boundingBox())!.height).toBe(height);
    expect(session.errors).toEqual([]);
  });
});

describe("playback settings", () => {
  test("a template set to Repeat: dragging Times is one undo step and the summary follows", async () => {
    const { page } = await inMacros();
    await chooseTemplate(page, "Double click");
    expect(await selectedName(page)).toBe("Double click");
    await page.getByRole("group", { name: "Mode" }).getByRole("button", { name: "Repeat" }).click();
    const slider = page.locator("[data-control='mac-count']");
    // The save of the mode change redraws the inspector: drag the slider drawn after it.
    await page.waitForFunction((key) => localStorage.getItem(key)?.includes('"mode":"repeat"'), CONFIG_KEY);
    await slider.waitFor();
    const box = (await slider.boundingBox())!;
    await page.mouse.move(box.x + 2, box.y + box.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(box.x + 2 + (i * box.width) / 40, box.y + box.height / 2);
    await page.mouse.up();
    const count = Number(await page.locator("[data-control='mac-count:box']").inputValue());
    expect(count).toBeGreaterThan(10);
    expect(await row(page, "Double click").last().locator(".mac-row-sum").textContent()).toBe(`×${count} · ${(count * 60).toLocaleString("en-US")} ms`);

    await page.keyboard.press("Control+z");
    await poll(() => page.locator("[data-control='mac-count:box']").inputValue()).toBe("1");
    expect(await page.locator(".mac-insp .seg-item.current").first().textContent()).toBe("Repeat");
    await page.keyboard.press("Control+z");
    await page.locator("[data-control='mac-count']").waitFor({ state: "detached" });
  });
});

describe("deleting", () => {
  test("a macro used by two buttons: the warning toast counts them, and Undo brings back the macro and both uses", async () => {
    const { session, page: first } = await inMacros();
    const name = "Burst";
    const page = await restartWith(session, first, (cfg) => {
      cfg.macros.push({ ...cfg.macros[0]!, id: "mburst", name });
      cfg.profiles[0]!.bindings.right!.shift = { kind: "macro", macroId: "mburst" };
      cfg.profiles[1]!.bindings.wheelClick!.shift = { kind: "macro", macroId: "mburst" };
    });
    await row(page, name).first().click();
    expect(await page.locator(".mac-use").allTextContents()).toEqual(["Right button ES · Profile 1Show", "Wheel click ES · Profile 2Show"]);
    const before = await page.locator(".mac-row").count();

    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await poll(() => toastNow(page).locator(".toast-msg").textContent()).toBe(
      `Macro “${name}” deleted · Used by 2 button(s): they become Disabled.`,
    );
    expect(await toastNow(page).getAttribute("class")).toContain("toast-warn");
    expect(await page.locator(".mac-row").count()).toBe(before - 1);

    await toastNow(page).getByRole("button", { name: "Undo" }).click();
    await poll(() => page.locator(".mac-row").count()).toBe(before);
    await row(page, name).first().click();
    expect(await page.locator(".mac-use").count()).toBe(2);

    await page.locator(".mac-use").first().getByRole("button", { name: "Show" }).click();
    expect(await page.getAttribute("#stage", "data-ws")).toBe("assign");
  });

  test("after Delete the next macro's inspector starts at its top; a use names its whole profile in a tooltip", async () => {
    const { session, page: first } = await inMacros({ width: 1100, height: 680 });
    const profile = "Ranked nights: Valorant, Apex Legends and CS2";
    const page = await restartWith(session, first, (cfg) => {
      (cfg.profiles[0] as unknown as { name: string }).name = profile;
      cfg.profiles[0]!.bindings.right!.shift = { kind: "macro", macroId: cfg.macros[0]!.id };
      cfg.macros.push({ ...cfg.macros[0]!, id: "mextra", name: "Extra" });
    });
    await row(page, "Extra").click();
    const body = page.locator("#insp-body");
    await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    expect(await body.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);
    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await poll(() => selectedName(page)).not.toBe("Extra");
    expect(await body.evaluate((el) => el.scrollTop)).toBe(0);

    const use = page.locator(".mac-use-text", { hasText: "Right button" });
    expect(await use.getAttribute("title")).toBe(`Right button ES · ${profile}`);
    expect(await use.evaluate((el) => el.scrollWidth > el.clientWidth)).toBe(true);
  });
});

describe("the mouse's memory", () => {
  test("a macro grown too long says NOT written and its slot keeps what the mouse holds", async () => {
    const { session, page: first } = await inMacros();
    // 479 events fill the 958 bytes of a slot exactly.
    const taps = Array.from({ length: 479 }, (_, i) => ({ id: `s${i}`, t: "key", code: "KeyA", down: i % 2 === 0 }));
    const page = await restartWith(session, first, (cfg) => {
      cfg.deviceWrites = true;
      cfg.macros.push({ id: "mfull", name: "Full", group: "Tests", steps: taps, playback: { mode: "once", count: 1, gapMs: 0 }, runOn: "device" } as StoredMacro);
      cfg.profiles[0]!.bindings.right!.shift = { kind: "macro", macroId: "mfull" };
    });
    await page.waitForFunction(() => window.pills.at(-1) === "Mouse up to date" && window.pills.some((p) => p.startsWith("Writing macro")));
    const slots = async () => (JSON.parse((await page.evaluate((key) => localStorage.getItem(key), MOUSE_KEY))!) as { slots: Record<string, string> }).slots;
    const written = await slots();

    await row(page, "Full").click();
    expect(await page.locator(".mac-mem-sum").textContent()).toBe("958 / 958");
    await page.locator(".mac-toolbar").getByRole("button", { name: "Add step" }).click();
    await page.evaluate(() => (window.pills = []));
    await page.locator(".menu").getByRole("menuitem", { name: "Left click" }).click();
    await poll(() => page.locator(".mac-mem-sum").textContent()).toBe("962 / 958");
    expect(await page.locator(".mac-issues .notice-danger").textContent()).toBe("Too long for a mouse slot (960 bytes): NOT written. Shorten it.");
    expect(await page.locator(".mac-meter").getAttribute("class")).toContain("over");
    // Only the rows in sight are drawn; scrolling down brings the last ones.
    expect(await page.locator(".mac-step").count()).toBeLessThan(60);
    // Scrolls again on each look: a render may still grow the sheet after the first scroll.
    await poll(async () => {
      await page.locator(".mac-sheet").evaluate((sheet) => sheet.scrollTo({ top: sheet.scrollHeight }));
      return page.locator(".mac-step .mac-step-n").last().textContent();
    }).toBe("482");

    await page.waitForFunction(() => window.pills.includes("Changes pending…") && window.pills.at(-1) === "Mouse up to date");
    expect(await slots()).toEqual(written);
  });
});

describe("screenshots", () => {
  for (const [width, height] of [[1380, 860], [1100, 680]] as const) {
    for (const lang of ["en", "fr"] as const) {
      test(`${width}×${height} in ${lang}`, async () => {
        const { session, page: first } = await inMacros({ width, height });
        await first.evaluate((l) => localStorage.setItem("quillspark.lang", l), lang);
        const page = await restartWith(session, first, (cfg) => {
          cfg.profiles[0]!.bindings.right!.shift = { kind: "macro", macroId: cfg.macros[0]!.id };
        });
        await page.locator(".mac-ol-foot .btn:not(.btn-primary)").click();
        await page.locator(".menu .menu-item").nth(3).click(); // the key spam template
        await page.locator(".mac-toolbar .mac-record").click();
        await page.keyboard.press("KeyW");
        await page.locator(".mac-rec-zone").click();
        await page.locator(".mac-rec-zone").hover();
        await page.locator(".mac-step").nth(5).waitFor();
        await screenshot(page, `macros-recording-${width}x${height}-${lang}`);
        await page.keyboard.press("Escape");
        await page.locator(".mac-step").nth(2).hover();
        await screenshot(page, `macros-${width}x${height}-${lang}`);
        await page.locator(".mac-row").first().click();
        await screenshot(page, `macros-used-${width}x${height}-${lang}`);
        expect(session.errors).toEqual([]);
      });
    }
  }
});
