// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setLang } from "../i18n";
import { PLUGS } from "../views";
import { settle, testHost, type TestHost } from "../sync/test-host";
import { boot, type Shell } from "./boot";
import { mountSkeleton } from "./test-shell";

let host: TestHost;
/** Every toast message shown, in order. */
let toasts: string[];

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  mountSkeleton();
  host = testHost();
  toasts = [];
  new MutationObserver((records) => {
    for (const node of records.flatMap((r) => [...r.addedNodes])) {
      if (node instanceof HTMLElement) toasts.push(node.querySelector(".toast-msg")!.textContent!);
    }
  }).observe(document.getElementById("toasts")!, { childList: true });
});
afterEach(async () => {
  setLang("en");
  await settle(30_000); // lets every toast go
  vi.useRealTimers();
});

const syncText = () => document.querySelector(".sb-sync-text")?.textContent;
/** A store change is drawn at the next animation frame. */
const nextFrame = () => settle(20);

async function started(): Promise<Shell> {
  const booting = boot(PLUGS, document, host.access);
  await settle();
  return booting;
}

describe("boot", () => {
  it("imports the mouse on the first start with its toast, then tells the host the language and the autostart choice", async () => {
    const shell = await started();
    expect(shell.ctx.store.cfg.importedFromDevice).toBe(true);
    expect(toasts).toEqual(["Mouse configuration imported: nothing was changed on it"]);
    expect(syncText()).toBe("Mouse up to date");
    const order = host.calls.map(([cmd]) => cmd);
    expect(order.indexOf("set_ui_lang")).toBeGreaterThan(order.lastIndexOf("read_button_table"));
    expect([host.commands("set_ui_lang"), host.commands("set_autostart")]).toEqual([[{ lang: "en" }], [{ enabled: true }]]);
  });

  it("passes every change of the autostart choice to the host once, whatever made it", async () => {
    const { store } = (await started()).ctx;
    const told = () => host.commands("set_autostart").map((a) => a.enabled);
    store.setStartAtLogin(false);
    store.renameProfile(store.cfg.activeProfileId, "Arena");
    store.undo(); // the rename
    store.undo(); // the switch
    store.redo();
    // An imported file keeps this machine's choice: nothing to tell.
    store.replaceConfig({ ...structuredClone(store.cfg), startWithWindows: true });
    expect(told()).toEqual([true, false, true, false]);
    host.fail("set_autostart", "Permission denied");
    store.setStartAtLogin(false);
    await settle(0);
    expect(toasts.at(-1)).toBe("The start-up setting could not be changed · Permission denied");
  });

  it("follows a language change: a full render and the host told", async () => {
    await started();
    setLang("fr");
    await nextFrame();
    expect(host.commands("set_ui_lang")).toEqual([{ lang: "en" }, { lang: "fr" }]);
    expect(document.querySelector("[data-control='tab:profiles'] .ctx-tab-label")?.textContent).toBe("Profils");
  });

  it("warns of a low battery through the dongle", async () => {
    await started();
    host.emit("device-status", { connected: true, via: "dongle", battery: 15 });
    await nextFrame();
    expect(toasts.at(-1)).toBe("Mouse battery low: 15 %");
    expect(document.querySelector(".tb-battery.low")?.textContent).toBe("15 %");
  });

  it("tells a failed write in a toast and in the sync pill", async () => {
    const { ctx } = await started();
    host.fail("write_button_table", "cable pulled");
    ctx.store.setDeviceWrites(true);
    ctx.store.setAction("right", "primary", { kind: "fn", id: "mouse.middle" });
    await settle();
    expect(toasts.at(-1)).toBe("Mouse error · cable pulled");
    expect(syncText()).toBe("Mouse error · cable pulled");
  });

  it("tells a failed save of the configuration in a toast", async () => {
    const { ctx } = await started();
    host.fail("save_config", "No space left on device");
    ctx.store.renameProfile(ctx.store.cfg.activeProfileId, "Arena");
    await settle();
    expect(toasts.at(-1)).toBe("Your changes could not be saved · No space left on device");
  });

  describe("a stored configuration it cannot use whole", () => {
    const profile = (slot: number) => ({ id: `p${slot}`, name: `P${slot}`, slot, bindings: {}, apps: [] });
    const bannerTexts = () => [...document.querySelectorAll(".banner-text")].map((b) => b.textContent);

    it.each([
      [
        "profiles as an object",
        { profiles: { a: profile(1) } },
        "Changed: the profile list was not a list and was replaced by the default profiles.",
      ],
      [
        "1000 profiles for 5 slots",
        { profiles: Array.from({ length: 1000 }, (_, i) => profile((i % 5) + 1)) },
        "Changed: 995 profile(s) beyond the mouse's 5 were dropped.",
      ],
    ])("%s: the file is kept aside before the first save, and the banner says what changed", async (_, stored, change) => {
      host.config = stored;
      await started();
      const order = host.calls.map(([cmd]) => cmd);
      expect(order).toContain("save_config");
      expect(order.indexOf("keep_config_aside")).toBeLessThan(order.indexOf("save_config"));
      expect(bannerTexts()).toContain(
        `Part of your configuration file could not be used${change} The file as it was is kept as config.json.before-repair-20261215-231500.`,
      );
    });

    it("in French too", async () => {
      setLang("fr");
      host.config = { profiles: { a: profile(1) }, macros: [{ id: "m1", steps: [{ ms: 3 }] }] };
      await started();
      expect(bannerTexts()).toContain(
        "Une partie de votre fichier de configuration était inutilisable" +
          "Modifié : 1 étape(s) de macro sans type supprimée(s); la liste des profils n'en était pas une et a été remplacée par les profils par défaut. " +
          "Le fichier tel qu'il était est conservé sous le nom config.json.before-repair-20261215-231500.",
      );
    });

    it("saves nothing over it when it cannot be kept aside, and says why", async () => {
      host.config = { profiles: { a: profile(1) } };
      host.fail("keep_config_aside", "config.json could not be kept aside: Read-only file system");
      await started();
      expect(host.commands("save_config")).toEqual([]);
      expect(toasts).toContain("Your changes could not be saved · config.json could not be kept aside: Read-only file system");
    });

    it("a configuration it uses whole is neither kept aside nor told", async () => {
      host.config = { profiles: [profile(1)] };
      await started();
      expect(host.commands("keep_config_aside")).toEqual([]);
      expect(bannerTexts()).toEqual([]);
    });
  });

  it("starts nothing without the stored configuration, says why, and leaves the window buttons working", async () => {
    host.fail("load_config", "Not a directory");
    await expect(boot(PLUGS, document, host.access)).rejects.toBe("Not a directory");
    expect(document.getElementById("stage")?.textContent).toContain("Quillspark could not read its configurationNot a directory");
    expect(host.commands("save_config")).toEqual([]);
    document.getElementById("tb-close")!.click();
    expect(host.windowActions).toEqual(["close"]);
  });

  it("stops on a missing skeleton element, naming it", async () => {
    document.getElementById("statusbar")!.remove();
    await expect(boot(PLUGS, document, host.access)).rejects.toThrow("missing element #statusbar");
  });
});
