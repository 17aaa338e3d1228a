// What the window says after the host kept unreadable files aside, at both window sizes
// and in both languages, with a host stood in by the page.
import { afterAll, beforeAll, expect, test } from "vitest";
import { BrowserHarness, screenshot } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

/**
 * A host that found both files cut short: it tells so while loading the configuration
 * (with no mouse, the state is not read then), and holds a backup taken afterwards.
 */
function hostAfterLoss(): void {
  const handlers = new Map<string, Array<(payload: unknown) => void>>();
  const emit = (event: string, payload: unknown) => setTimeout(() => handlers.get(event)?.forEach((h) => h(payload)));
  const tell = (file: string) => emit("file-kept-aside", { file, keptAs: `${file}.unreadable-20261215-065339` });
  const answers: Record<string, unknown> = { device_status: { connected: false }, swarm_running: false, running_processes: [] };
  const backup = {
    date: "2026-12-15T06:53:41.000Z",
    tables: [],
    slots: { "0:15": "", "0:16": "" },
    afterLoss: { keptAs: "state.json.unreadable-20261215-065339" },
  };
  Object.assign(window, {
    __quillsparkHost: {
      platform: "linux",
      invoke: (cmd: string, args?: { key?: string }) => {
        if (cmd === "load_config") ["config.json", "state.json"].forEach(tell);
        if (cmd === "load_state" && args?.key === "mouseBackup") return Promise.resolve(backup);
        if (cmd === "check_update") return Promise.reject("offline");
        return Promise.resolve(answers[cmd] ?? null);
      },
      listen: (event: string, handler: (payload: unknown) => void) => {
        handlers.set(event, [...(handlers.get(event) ?? []), handler]);
        return () => {};
      },
      win: () => {},
    },
  });
}

const SIZES = [
  { width: 1380, height: 860 },
  { width: 1100, height: 680 },
];

for (const locale of ["en-US", "fr-FR"]) {
  for (const viewport of SIZES) {
    test(`files kept aside: two notices naming them, and a backup that says it may not be the original (${locale}, ${viewport.width}×${viewport.height})`, async () => {
      const session = await harness.session({ locale, viewport });
      await session.context.addInitScript(hostAfterLoss);
      const page = await session.open();
      const lines = page.locator("#stage .banner-line");
      await expect.poll(() => lines.count()).toBe(2);
      const french = locale === "fr-FR";
      expect(await lines.nth(0).textContent()).toContain("config.json.unreadable-20261215-065339");
      expect(await lines.nth(1).textContent()).toContain("state.json.unreadable-20261215-065339");
      // Whole and apart, however their lines wrap.
      const boxes = await page.locator("#stage .banner").evaluateAll((els) =>
        els.map((el) => ({ top: el.getBoundingClientRect().top, bottom: el.getBoundingClientRect().bottom, cut: el.scrollHeight > el.clientHeight })),
      );
      expect(boxes.map((b) => b.cut)).toEqual([false, false]);
      expect(boxes[1]!.top).toBeGreaterThanOrEqual(boxes[0]!.bottom);
      const tag = `${french ? "fr" : "en"}-${viewport.width}`;
      await screenshot(page, `kept-files-${tag}`);

      await page.keyboard.press("Control+Comma");
      const backup = page.locator('.opt-row[data-row="backup"] .opt-desc');
      await expect.poll(() => backup.textContent()).toMatch(
        french ? /^Sauvegardée le .+ \(5 profils, 2 slot\(s\) de macro\), après que la première sauvegarde/ : /^Saved on .+ \(5 profiles, 2 macro slot\(s\)\), after the first backup could not be read/,
      );
      await screenshot(page, `backup-after-loss-${tag}`);
      await page.keyboard.press("Escape");

      // Dismissed one by one.
      await page.locator(".banner").first().getByRole("button", { name: "OK" }).click();
      await expect.poll(() => lines.count()).toBe(1);
      await page.locator(".banner").first().getByRole("button", { name: "OK" }).click();
      await expect.poll(() => lines.count()).toBe(0);
      expect(session.errors).toEqual([]);
    });
  }
}
