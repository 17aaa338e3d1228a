// Browser tests: the built UI (dist/ui, from `npm run build`; nothing is built here)
// served on a loopback port and opened without a host in Debian's chromium, driven
// through playwright-core.
import { existsSync } from "node:fs";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { serveStatic, type StaticServer } from "../../scripts/static-server.mjs";

const UI_DIR = "dist/ui";
const SCREENSHOTS = "test-results/screenshots";
const CHROMIUM = "/usr/bin/chromium";
// Playwright starts every launch on a fresh temporary profile (its own --user-data-dir).
const ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export interface SessionOptions {
  viewport?: { width: number; height: number };
  /** The browser's language, e.g. "fr-FR"; en-US by default. */
  locale?: string;
}

/** One browser profile: its pages share local storage, so a second open() is the next start. */
export class Session {
  /** Uncaught errors and console errors of every page, for tests to assert on. */
  readonly errors: string[] = [];

  constructor(
    readonly context: BrowserContext,
    private readonly base: string,
  ) {}

  /** Opens the UI with `query` (e.g. "?x=1") in a new page and waits for it to load. */
  async open(query = ""): Promise<Page> {
    const page = await this.context.newPage();
    page.on("pageerror", (e) => this.errors.push(e.message));
    page.on("console", (m) => {
      if (m.type() === "error") this.errors.push(m.text());
    });
    await page.goto(new URL(`index.html${query}`, this.base).href, { waitUntil: "load" });
    // A second key press within a frame is drawn at the next frame: each press returns once
    // what it changed is drawn, so the test's next read sees it.
    const press = page.keyboard.press.bind(page.keyboard);
    page.keyboard.press = async (key, options) => {
      await press(key, options);
      await drawn(page);
    };
    return page;
  }

  /** Opens the UI and waits until the simulated mouse is read and in line, in English or French. */
  async openInLine(query = ""): Promise<Page> {
    const page = await this.open(query);
    await page.waitForFunction(
      () => ["Mouse up to date", "Souris à jour"].includes(document.querySelector(".sb-sync-text")?.textContent ?? ""),
      null,
      { timeout: 30_000 },
    );
    return page;
  }

  /**
   * A start after the first one: the first imported the simulated mouse and saved it,
   * so no first-import toast waits on screen.
   */
  async openWarm(query = ""): Promise<Page> {
    await closeWhenImportSaved(await this.openInLine());
    return this.openInLine(query);
  }
}

/** Closes a page once its first import is saved (a moment after it is made), so the next start does not import again. */
export async function closeWhenImportSaved(page: Page): Promise<void> {
  await page.waitForFunction(() => localStorage.getItem("quillspark.config.v1")?.includes('"importedFromDevice":true'));
  await page.close();
}

export class BrowserHarness {
  private constructor(
    private readonly server: StaticServer,
    private readonly browser: Browser,
  ) {}

  /** Serves `dir` (the built UI by default; the render benchmark brings its own build). */
  static async start(dir = UI_DIR): Promise<BrowserHarness> {
    if (!existsSync(join(dir, "index.html"))) {
      throw new Error(`${dir} has no built UI: run "npm run build" first`);
    }
    const server = await serveStatic(dir);
    try {
      const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ARGS });
      return new BrowserHarness(server, browser);
    } catch (e) {
      await server.close();
      throw e;
    }
  }

  /** A fresh profile (empty local storage). */
  async session(opts: SessionOptions = {}): Promise<Session> {
    const context = await this.browser.newContext({
      viewport: opts.viewport ?? { width: 1380, height: 860 },
      locale: opts.locale ?? "en-US",
    });
    return new Session(context, this.server.url);
  }

  async stop(): Promise<void> {
    await this.browser.close();
    await this.server.close();
  }
}

/** Saves a screenshot as test-results/screenshots/<name>.png and returns its path. */
export async function screenshot(page: Page, name: string): Promise<string> {
  await mkdir(SCREENSHOTS, { recursive: true });
  const path = join(SCREENSHOTS, `${name}.png`);
  await page.screenshot({ path });
  return path;
}

/**
 * Resolves once every render asked for before it has been drawn: a change made in a frame
 * that already drew waits for the next frame (or, without frames, a frame's time), and the
 * callbacks asked for here come after the page's own.
 */
export function drawn(page: Page): Promise<void> {
  return page.evaluate(
    () =>
      new Promise<void>((resolve) => {
        requestAnimationFrame(() => setTimeout(resolve));
        setTimeout(resolve, 16);
      }),
  );
}
