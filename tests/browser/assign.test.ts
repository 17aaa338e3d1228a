// The Assignment workspace in the window opened in chromium, against the simulated mouse.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { BrowserHarness, closeWhenImportSaved, drawn, screenshot } from "./harness";

let harness: BrowserHarness;
beforeAll(async () => {
  harness = await BrowserHarness.start();
});
afterAll(() => harness?.stop());

const IN_LINE = { en: "Mouse up to date", fr: "Souris à jour" };

/** A second start (no first-import toast waiting), the mouse read and in line. */
async function started(opts: { lang?: "en" | "fr"; viewport?: { width: number; height: number } } = {}): Promise<Page> {
  const lang = opts.lang ?? "en";
  const session = await harness.session({ viewport: opts.viewport, locale: lang === "fr" ? "fr-FR" : "en-US" });
  const inLine = async () => {
    const page = await session.open();
    await page.waitForFunction((text) => document.querySelector(".sb-sync-text")?.textContent === text, IN_LINE[lang], { timeout: 30_000 });
    return page;
  };
  await closeWhenImportSaved(await inLine());
  const page = await inLine();
  page.on("pageerror", (e) => {
    throw e;
  });
  return page;
}

const text = async (page: Page, selector: string) => {
  await drawn(page);
  return (await page.locator(selector).first().textContent())?.trim();
};
const focused = async (page: Page) => {
  await drawn(page);
  return page.evaluate(() => document.activeElement?.getAttribute("data-control"));
};
const toast = (page: Page, message: string) =>
  page.locator(".toast:not(.leaving) .toast-msg", { hasText: message }).waitFor({ timeout: 30_000 });
const zone = (button: string, view = "top") => `.as-pic g:nth-of-type(${view === "top" ? 1 : 2}) path[data-btn=${button}]`;
const rowChips = (page: Page, button: string) => page.locator(`.as-row[data-btn=${button}] .as-fchip`).allTextContents();

/** The stored action of a slot in the active profile, as saved in local storage. */
const stored = (page: Page, button: string, layer: "primary" | "shift") =>
  page.evaluate(
    ([b, l]) => {
      const cfg = JSON.parse(localStorage.getItem("quillspark.config.v1")!);
      return cfg.profiles.find((p: { id: string }) => p.id === cfg.activeProfileId).bindings[b!][l!];
    },
    [button, layer],
  );
const storedBecomes = (page: Page, button: string, layer: "primary" | "shift", action: object) =>
  expect.poll(() => stored(page, button, layer), { timeout: 30_000 }).toEqual(action);

/** Escape inside the toast on screen dismisses it, so the next one can show. */
async function dismissToast(page: Page): Promise<void> {
  await page.locator(".toast:not(.leaving) button").focus();
  await page.keyboard.press("Escape");
}

describe("assigning", () => {
  test("a hot zone, Mouse, Middle click: the toast, Ctrl+Z takes it back, the saved slot follows", async () => {
    const page = await started();
    await page.click(zone("right"));
    expect(await text(page, ".as-ihead-title")).toBe("Right button");
    await page.click("[data-control='cat:standard']");
    await page.click("[data-control='pick:fn:mouse.middle']");
    await toast(page, "“Middle click” → Right button (Primary)");
    expect(await rowChips(page, "right")).toEqual(["PMiddle click", "ESFireRightClick"]);
    await storedBecomes(page, "right", "primary", { kind: "fn", id: "mouse.middle" });

    await dismissToast(page);
    await page.keyboard.press("Control+z");
    await toast(page, "Undone");
    expect(await rowChips(page, "right")).toEqual(["PRight click", "ESFireRightClick"]);
    await storedBecomes(page, "right", "primary", { kind: "fn", id: "mouse.right" });
  });

  test("the toast's Undo is withdrawn once Ctrl+Z has taken its change back, and nothing else is taken back", async () => {
    const page = await started();
    await page.click(zone("wheelClick"));
    await page.click("[data-control='cat:standard']");
    await page.click("[data-control='pick:fn:mouse.left']");
    await dismissToast(page);
    await page.click(zone("right"));
    await page.click("[data-control='pick:fn:mouse.middle']");
    await toast(page, "“Middle click” → Right button (Primary)");
    await page.keyboard.press("Control+z");
    const assigned = page.locator(".toast", { hasText: "“Middle click” → Right button (Primary)" });
    expect(await assigned.getByRole("button", { name: "Undo" }).count()).toBe(0);
    expect(await rowChips(page, "wheelClick")).toEqual(["PLeft click", "ESDisabled"]);
    expect(await rowChips(page, "right")).toEqual(["PRight click", "ESFireRightClick"]);
  });

  test("choosing what the slot holds already changes nothing: no toast, no undo point", async () => {
    const page = await started();
    await page.click(zone("wheelClick"));
    await page.click("[data-control='cat:standard']");
    await page.click("[data-control='pick:fn:mouse.middle']");
    expect(await page.locator("[data-control='ctx-undo']").isDisabled()).toBe(true);
    expect(await page.locator(".toast").count()).toBe(0);
  });

  test("swapping the layers of the Easy-Shift bar warns of a profile without Easy-Shift; the fix puts it back", async () => {
    const page = await started();
    await page.click(".as-row[data-btn=easyShift]");
    await page.keyboard.press("2");
    expect(await text(page, "[data-control='slot:shift'] .as-slot-label")).toBe("—");
    expect(await text(page, ".as-insp .notice")).toBe("Not used: this button IS the Easy-Shift key, its Easy-Shift slot can never fire.");
    expect(await page.locator(".as-picker").count()).toBe(0);
    expect(await text(page, ".as-layer-chip")).toBe("Easy-Shift · functions that fire while the Easy-Shift bar is heldPrimary");

    await page.click("[data-control='insp-swap']");
    await toast(page, "Easy-Shift[+] bar · Swap P ↔ ES");
    expect(await page.locator(".as-ol-chips .chip", { hasText: "No Easy-Shift" }).count()).toBe(1);
    expect(await page.locator(".banner-title").allTextContents()).toContain("No Easy-Shift button on this profile");
    await dismissToast(page);
    await screenshot(page, "assign-no-easyshift-1380x860");

    await page.locator(".banner button", { hasText: "Put it back on the bar" }).click();
    await toast(page, "“Easy-Shift[+] (while held)” → Easy-Shift[+] bar (Primary)");
    expect(await page.locator(".as-ol-chips .chip", { hasText: "No Easy-Shift" }).count()).toBe(0);
    expect(await page.locator(".banner-title", { hasText: "No Easy-Shift" }).count()).toBe(0);
    await dismissToast(page); // it sits over the banner column
    await page.click("[data-control='chip-primary']");
    expect(await page.locator(".as-layer-chip").count()).toBe(0);
  });

  test("Create a macro adds an empty one on the slot and opens it in Macros", async () => {
    const page = await started();
    await page.click(zone("behindWheel"));
    await page.click("[data-control='cat:macros']");
    await page.click("[data-control='pick-create']");
    await page.waitForSelector("#stage[data-ws=macros]");
    await expect.poll(() => stored(page, "behindWheel", "primary").then((a) => a.kind)).toBe("macro");
    const last = await page.evaluate(() => JSON.parse(localStorage.getItem("quillspark.config.v1")!).macros.at(-1));
    expect(last).toMatchObject({ name: "New macro", group: "Quillspark", steps: [], playback: { mode: "once", count: 1, gapMs: 0 }, runOn: "device" });
    expect(await stored(page, "behindWheel", "primary")).toEqual({ kind: "macro", macroId: last.id });
  });
});

describe("hotkey capture", () => {
  test("takes a combination as key caps; the window's shortcuts never see the keys", async () => {
    const page = await started();
    await page.click(zone("wheelClick"));
    await page.click("[data-control='cat:hotkey']");
    expect(await text(page, ".as-hk-caps")).toBe("—");
    const capture = async (keys: string) => {
      await page.click("[data-control='hk-btn']");
      expect(await text(page, "[data-control='hk-btn']")).toBe("Cancel");
      await page.keyboard.down("Shift");
      await page.keyboard.up("Shift");
      await page.keyboard.press(keys);
      return page.locator(".as-hk-caps .kcap").allTextContents();
    };

    expect(await capture("F2")).toEqual(["F2"]);
    expect(await page.getAttribute("#stage", "data-ws")).toBe("assign");
    expect(await capture("2")).toEqual(["2"]);
    expect(await page.getAttribute("#ctx-tools .seg-item.current", "data-control")).toBe("layer:primary");
    expect(await capture("Control+z")).toEqual(["Ctrl", "Z"]);
    expect(await capture("Control+Shift+KeyK")).toEqual(["Ctrl", "Shift", "K"]);
    await toast(page, "“Ctrl + Shift + K” → Wheel click (Primary)");
    expect(await text(page, "[data-control='hk-btn']")).toBe("Change");
    await storedBecomes(page, "wheelClick", "primary", { kind: "hotkey", combo: { code: "KeyK", ctrl: true, shift: true } });

    await page.click("[data-control='hk-btn']");
    await page.keyboard.press("Escape");
    expect(await text(page, "[data-control='hk-btn']")).toBe("Change");
    expect(await page.locator(".as-hk-caps .kcap").allTextContents()).toEqual(["Ctrl", "Shift", "K"]);
    await page.keyboard.press("2"); // the shortcuts are back
    expect(await page.getAttribute("#ctx-tools .seg-item.current", "data-control")).toBe("layer:shift");
  });

  test("a menu opened meanwhile gets its keys: the capture ends without assigning", async () => {
    const page = await started();
    await page.click(zone("wheelClick"));
    await page.click("[data-control='cat:hotkey']");
    await page.click("[data-control='hk-btn']");
    await page.click("#ctx-profile");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Escape");
    expect(await page.locator(".menu").count()).toBe(0);
    expect(await text(page, "[data-control='hk-btn']")).toBe("Set");
    expect(await text(page, ".as-hk-caps")).toBe("—");
  });

  test("a layer change ends a capture without assigning", async () => {
    const page = await started();
    await page.click(zone("wheelClick"));
    await page.click("[data-control='cat:hotkey']");
    await page.click("[data-control='hk-btn']");
    await page.click("[data-control='layer:shift']");
    await page.keyboard.press("KeyQ");
    expect(await text(page, ".as-hk-caps")).toBe("—");
    expect(await page.locator("[data-control='ctx-undo']").isDisabled()).toBe(true);
  });
});

describe("keyboard and pointer", () => {
  test("keyboard only: Tab to the list, arrows select, Enter goes into the picker, its search and arrows choose", async () => {
    const page = await started();
    await page.focus("[data-control='btn-filter']");
    await page.keyboard.press("Tab");
    expect(await focused(page)).toBe("btn:left");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowUp");
    expect(await focused(page)).toBe("btn:right");
    expect(await text(page, ".as-ihead-title")).toBe("Right button");
    await page.keyboard.press("Enter");
    expect(await focused(page)).toBe("pick-search");
    await page.keyboard.type("middle");
    await page.keyboard.press("ArrowDown");
    expect(await focused(page)).toBe("pick:fn:mouse.middle");
    await page.keyboard.press("Enter");
    await toast(page, "“Middle click” → Right button (Primary)");

    await page.focus("[data-control='pick-search']");
    await page.keyboard.press("Escape");
    expect(await page.inputValue("[data-control='pick-search']")).toBe("");
    expect(await text(page, ".as-ihead-title")).toBe("Right button");
  });

  test("the search text stays when another button is selected; the filter narrows the list", async () => {
    const page = await started();
    await page.click(zone("right"));
    await page.fill("[data-control='pick-search']", "dpi");
    await page.click(".as-row[data-btn=wheelClick]");
    expect(await page.inputValue("[data-control='pick-search']")).toBe("dpi");
    await page.fill("[data-control='btn-filter']", "tilt");
    expect(await page.locator(".as-group-head").allTextContents()).toEqual(["Top2"]);
    expect(await page.locator(".as-row").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-btn")))).toEqual(["tiltLeft", "tiltRight"]);
    await page.fill("[data-control='btn-filter']", "nope");
    expect(await text(page, ".as-nomatch")).toBe("Nothing matches “nope”.");
  });

  test("hovering a zone marks its button everywhere and shows the tag, without rebuilding the columns", async () => {
    const page = await started();
    await page.evaluate(() => ((document.querySelector(".as-row[data-btn=right]") as HTMLElement & { marked?: boolean }).marked = true));
    await page.hover(zone("topFront"));
    expect(await page.locator(".hot").evaluateAll((els) => els.map((e) => `${e.tagName}:${e.getAttribute("data-btn")}`))).toEqual([
      "DIV:topFront", "path:topFront", "path:topFront",
    ]);
    const background = (button: string) => page.locator(`.as-row[data-btn=${button}]`).evaluate((row) => getComputedStyle(row).backgroundColor);
    expect(await background("topFront")).not.toBe(await background("topRear"));
    expect(await page.locator(".as-tag").isVisible()).toBe(true);
    expect(await page.locator(".as-tag").textContent()).toBe("Top-left button (front)P1ESDisabled");
    const [tag, box] = await Promise.all([page.locator(".as-tag").boundingBox(), page.locator(zone("topFront")).boundingBox()]);
    expect(Math.round(tag!.x - (box!.x + box!.width))).toBe(14);

    await page.mouse.move(5, 5);
    expect(await page.locator(".hot").count()).toBe(0);
    expect(await page.locator(".as-tag").isVisible()).toBe(false);
    expect(await page.evaluate(() => (document.querySelector(".as-row[data-btn=right]") as HTMLElement & { marked?: boolean }).marked)).toBe(true);
  });

  test("every hot zone sits in its button's box", async () => {
    const page = await started();
    const boxes = await page.evaluate(() =>
      [...document.querySelectorAll<SVGPathElement>(".as-pic path[data-btn]")].map((p) => {
        const b = p.getBBox();
        const view = p.closest("g") === document.querySelector(".as-pic g") ? "top" : "side";
        return `${view} ${p.dataset.btn} ${Math.round(b.x)}-${Math.round(b.x + b.width)} ${Math.round(b.y)}-${Math.round(b.y + b.height)}`;
      }),
    );
    expect(boxes).toEqual([
      "top left 56-117 30-206", "top right 143-204 30-206", "top wheelUp 124-136 36-44", "top wheelClick 121-139 47-107",
      "top wheelDown 124-136 112-120", "top tiltLeft 104-111 70-84", "top tiltRight 149-156 70-84", "top behindWheel 122-138 128-176",
      "top topFront 46-60 68-104", "top topRear 45-60 106-142", "side topFront 62-96 36-72", "side topRear 78-110 72-108",
      "side sideFrontDown 78-99 120-182", "side sideFrontUp 102-126 120-182", "side sideRearDown 78-99 186-246",
      "side sideRearUp 102-126 186-246", "side easyShift 30-42 154-286",
    ]);
  });
});

describe("what lies over the pictures", () => {
  test.each<["en" | "fr", number, number]>([
    ["en", 1380, 860],
    ["fr", 1380, 860],
    ["en", 1100, 680],
    ["fr", 1100, 680],
  ])("in %s at %i × %i, with the writes-off and no-Easy-Shift banners and a toast, every hot zone takes its clicks", async (lang, width, height) => {
    const page = await started({ lang, viewport: { width, height } });
    await page.click(".as-row[data-btn=easyShift]");
    await page.click("[data-control='insp-swap']"); // the first edit: writes are off, so its banner comes too
    await page.locator(".banner").nth(1).waitFor({ timeout: 30_000 });
    await page.locator(".toast:not(.leaving)").waitFor();
    await screenshot(page, `assign-banners-${lang}-${width}x${height}`);

    const covered = await page.evaluate(() =>
      [...document.querySelectorAll<SVGPathElement>(".as-pic path[data-btn]")].flatMap((zone) => {
        const box = zone.getBoundingClientRect();
        const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
        return hit === zone ? [] : [`${zone.dataset.btn} under ${hit?.closest(".banner, .toast")?.className ?? hit?.tagName}`];
      }),
    );
    expect(covered).toEqual([]);
    expect(await page.locator(".toast:not(.leaving)").isVisible()).toBe(true);

    // As wide as the stage less 210 px (540 at most); each line one line, cut, and whole in its tooltip.
    const stageWidth = (await page.locator("#stage").boundingBox())!.width;
    const banners = await page.locator(".banner").evaluateAll((els) =>
      els.map((banner) => ({
        width: Math.round(banner.getBoundingClientRect().width),
        lines: [...banner.querySelectorAll(".banner-title, .banner-line")].map((line) => {
          const range = document.createRange();
          range.selectNodeContents(line);
          const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
          return { tooltip: line.getAttribute("title") === line.textContent, lines: tops.size };
        }),
      })),
    );
    const oneLine = { tooltip: true, lines: 1 };
    expect(banners).toEqual(Array(2).fill({ width: Math.round(Math.min(stageWidth - 210, 540)), lines: [oneLine, oneLine] }));
  });
});

describe("long labels and narrow windows", () => {
  test("a long macro name keeps the other chip, the lock and its own layer letter; the slot tile's tooltip has it whole", async () => {
    const page = await started();
    const name = "Rotation complète des sorts de zone avec annulation";
    await page.evaluate((long) => {
      const key = "quillspark.config.v1";
      const cfg = JSON.parse(localStorage.getItem(key)!);
      const macro = cfg.macros.find((m: { name: string }) => m.name === "FireRightClick");
      macro.name = long;
      cfg.profiles.find((p: { id: string }) => p.id === cfg.activeProfileId).bindings.left.shift = { kind: "macro", macroId: macro.id };
      localStorage.setItem(key, JSON.stringify(cfg));
    }, name);
    await page.reload();
    await page.waitForFunction(() => document.querySelector(".sb-sync .dot-ok, .sb-sync .dot-idle") !== null, null, { timeout: 30_000 });

    const chips = await page.locator(".as-row[data-btn=left] .as-fchip").evaluateAll((els) =>
      els.map((chip) => {
        const box = chip.getBoundingClientRect();
        const inside = (el: Element | null) => el !== null && el.getBoundingClientRect().right <= box.right + 0.5;
        const label = chip.querySelector<HTMLElement>(".as-fchip-label")!;
        return {
          letter: inside(chip.querySelector("b")) ? chip.querySelector("b")!.textContent : null,
          lock: chip.querySelector(".ic") ? inside(chip.querySelector(".ic")) : null,
          whole: label.scrollWidth <= label.clientWidth,
          labelWidth: label.clientWidth,
        };
      }),
    );
    expect(chips.map(({ labelWidth, ...rest }) => rest)).toEqual([
      { letter: "P", lock: true, whole: true },
      { letter: "ES", lock: null, whole: false },
    ]);
    expect(chips[1]!.labelWidth).toBeGreaterThan(40); // a few characters of the name, not just "…"

    await page.click(".as-row[data-btn=left]");
    expect(await page.getAttribute("[data-control='slot:shift']", "title")).toBe(`Easy-Shift : ${name}`);
    const info = "rgb(129, 140, 248)";
    expect(await page.locator(".as-row[data-btn=left] .as-fchip.macro").evaluate((el) => getComputedStyle(el).color)).toBe(info);
    expect(await page.locator("[data-control='slot:shift'] .as-slot-fn").evaluate((el) => getComputedStyle(el).color)).toBe(info);
  });

  test("at 1360 px only the key caps hide: the hint keeps its layers, the Active chip its text", async () => {
    const page = await started({ viewport: { width: 1360, height: 860 } });
    expect(await page.locator(".as-hint").innerText()).toMatch(/^Click = select\s+Primary\s+Easy-Shift$/);
    expect(await page.locator(".as-hint .kcap").evaluateAll((caps) => caps.map((c) => getComputedStyle(c).display))).toEqual(["none", "none"]);
    await page.keyboard.press("F3");
    const active = page.locator(".prof-row .chip", { hasText: "Active" });
    expect(await active.innerText()).toBe("Active");
    expect((await active.boundingBox())!.width).toBeGreaterThan(40);
  });
});

describe("screenshots", () => {
  test.each<["en" | "fr", number, number]>([
    ["en", 1380, 860],
    ["fr", 1380, 860],
    ["en", 1100, 680],
    ["fr", 1100, 680],
  ])("the workspace in %s at %i × %i, a button selected, a category open, a zone hovered", async (lang, width, height) => {
    const page = await started({ lang, viewport: { width, height } });
    await page.click(zone("right"));
    await page.click("[data-control='cat:standard']");
    await page.locator("[data-control='legend']").click();
    await page.hover(zone("easyShift", "side"));
    await screenshot(page, `assign-${lang}-${width}x${height}`);
    const cut = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>(".as-item-label, .as-cat, .as-ihead-title, .btn-label, .as-hint > span")]
        .filter((el) => el.scrollWidth > el.clientWidth + 1)
        .map((el) => el.textContent),
    );
    expect(cut).toEqual([]);
  });
});
