// The window as a desktop window, not a browser page: no engine menu, no browser
// shortcut, and a page whose web process ends comes back by itself, once.
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { FAST_MOUSE, Session, until, type AppProcess } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

/** Launches the shown window and waits for its UI to read the mouse; returns the app and its X window. */
async function shown(env: NodeJS.ProcessEnv = FAST_MOUSE): Promise<{ app: AppProcess; xid: string }> {
  const app = session.launch([], env);
  await app.ready();
  await until(async () => (await app.window()).visible, 10_000, "the window to map");
  const xid = session.xdotool("search", "--onlyvisible", "--name", "^Quillspark$").trim().split("\n")[0]!;
  return { app, xid };
}

/** The centre of the first element matching `selector`, in window coordinates. */
async function centre(app: AppProcess, selector: string): Promise<[string, string]> {
  const [x, y] = await app.eval<[number, number]>(`
    const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`);
  return [String(x), String(y)];
}

/** SIGKILLs the page's web process, as an out-of-memory kill or an engine crash ends it. */
async function killPage(app: AppProcess): Promise<number> {
  const pid = await until(() => app.webProcess(), 10_000, "the page's web process");
  process.kill(pid, "SIGKILL");
  return pid;
}

/** Resolves once a new page (not the one marked before) answers the bridge. */
async function pageBack(app: AppProcess, killed: number): Promise<void> {
  await until(() => (app.webProcess() ?? killed) !== killed, 10_000, "a new web process");
  await app.ready();
  expect(await app.eval("return window.__before === undefined")).toBe(true);
}

describe("no browser in the window", () => {
  it("a right-click opens no menu outside text fields; in one, an edit menu in the UI's language", async () => {
    const { app, xid } = await shown();
    const click = async (selector: string) => {
      session.xdotool("mousemove", "--window", xid, ...(await centre(app, selector)), "click", "3");
    };

    await click("#stage");
    await until(async () => (await app.window()).menusRequested === 1, 10_000, "the page to ask for a menu");
    expect(await app.window()).toMatchObject({ menusShown: 0, lastMenu: [] });
    expect(session.popupMenus()).toBe(0);

    await app.eval("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'F3', bubbles: true }))");
    await click(".prof-add-input");
    await until(async () => (await app.window()).menusRequested === 2, 10_000, "the field to ask for a menu");
    expect(await app.window()).toMatchObject({ menusShown: 1, lastMenu: ["Cut", "Copy", "Paste", "Select all"] });
    await until(() => session.popupMenus() === 1, 10_000, "the edit menu on the display");
    session.xdotool("key", "Escape");
    await until(() => session.popupMenus() === 0, 10_000, "the edit menu to close");

    // The page tells the host its own language once it has started, maybe after this:
    // ask again until French holds.
    const french = ["Couper", "Copier", "Coller", "Tout sélectionner"];
    let asked = 2;
    const menu = await until(async () => {
      await app.eval("await window.__quillsparkHost.invoke('set_ui_lang', { lang: 'fr' })");
      await click(".prof-add-input");
      asked += 1;
      await until(async () => (await app.window()).menusRequested === asked, 10_000, "the field to ask again");
      await until(() => session.popupMenus() === 1, 10_000, "the edit menu on the display");
      session.xdotool("key", "Escape");
      await until(() => session.popupMenus() === 0, 10_000, "the edit menu to close");
      const shown = (await app.window()).lastMenu;
      return shown[0] === french[0] ? shown : null;
    }, 20_000, "the edit menu in French");
    expect(menu).toEqual(french);
  });

  it("browser keys, Ctrl+wheel and the mouse's side buttons reach the page, never reload, zoom or walk history", async () => {
    const { app, xid } = await shown();
    // A second entry in the page's history, so that Back would have somewhere to go.
    await app.eval("location.href = 'quillspark://app/index.html?second'");
    await until(async () => {
      try {
        return (await app.eval<string>("return document.readyState === 'complete' && location.search")) === "?second";
      } catch {
        return false;
      }
    }, 20_000, "the second page");
    await app.ready();
    await app.eval(`window.__before = true; window.__seen = [];
      for (const type of ["keydown", "mousedown", "mouseup", "click", "wheel"])
        addEventListener(type, (e) => __seen.push(type + ":" + (e.key ?? e.button)), true);`);
    const width = await app.eval<number>("return innerWidth");

    const [x, y] = await centre(app, "#stage");
    session.xdotool("mousemove", "--window", xid, x, y);
    session.xdotool("key", "--window", xid, "F5", "ctrl+r", "ctrl+shift+r", "ctrl+plus", "ctrl+minus", "ctrl+p", "ctrl+f");
    session.xdotool("keydown", "ctrl", "click", "4", "click", "4", "keyup", "ctrl");
    // The side buttons arrive as a browser's back and forward buttons, and go nowhere.
    const seen = () => app.eval<string[]>("return __seen");
    for (const [button, dom] of [["8", 3], ["9", 4]] as const) {
      session.xdotool("click", button);
      await until(async () => (await seen()).includes(`mouseup:${dom}`), 10_000, `side button ${button}`);
    }
    // A middle click last: once it arrives, whatever the side buttons set going was handled.
    session.xdotool("click", "2");
    await until(async () => (await seen()).includes("mouseup:1"), 10_000, "the middle click");

    expect(await seen()).toEqual(expect.arrayContaining(["keydown:F5", "keydown:r", "keydown:p", "keydown:f", "wheel:0"]));
    expect(await seen()).not.toContain("click:0");
    expect(await seen()).not.toContain("mousedown:0");
    expect(await app.eval("return window.__before === true && location.search")).toBe("?second");
    expect(await app.eval<number>("return innerWidth")).toBe(width);
    expect(await app.eval("return history.length")).toBe(2);
  });
});

describe("a page whose web process ends", () => {
  it("comes back at once and starts as at start-up; a second end within 10 s shows Reload instead of looping", async () => {
    const { app, xid } = await shown();
    await app.inLine();
    await app.eval("window.__before = true");

    const first = await killPage(app);
    await pageBack(app, first);
    await app.inLine();
    expect(await app.window()).toMatchObject({ pageReloads: 1, waitingForReload: false });
    expect(app.output).toContain("Quillspark: the window's page crashed; loading it again");

    await killPage(app);
    await until(async () => (await app.window()).waitingForReload, 10_000, "the Reload message");
    expect((await app.window()).pageReloads).toBe(1);
    expect(app.webProcess()).toBeNull();
    expect(app.output).toContain("again within moments; waiting for Reload");

    // The message's button holds the focus: Enter is the user's Reload.
    session.xdotool("windowfocus", "--sync", xid);
    session.xdotool("key", "--window", xid, "Return");
    await app.ready();
    await app.inLine();
    expect(await app.window()).toMatchObject({ pageReloads: 1, waitingForReload: false });
    expect(app.proc.exitCode).toBeNull();
  });

  it("during a table write: the host finishes it on the mouse and the page that comes back finds it there", async () => {
    const mouse = session.path("mouse.json");
    const dataDir = session.path("config", "com.dervel.quillspark");
    const readJson = (name: string) => JSON.parse(readFileSync(`${dataDir}/${name}`, "utf8"));

    // A first start imports the mouse's setup (writing is off, nothing is written).
    const first = session.launch(["--hidden"], { ...FAST_MOUSE, QUILLSPARK_SIM_STATE: mouse });
    await first.ready();
    await first.inLine();
    // The file appears with the first save.
    const imported = () => existsSync(`${dataDir}/config.json`) && readJson("config.json").importedFromDevice === true;
    await until(imported, 10_000, "the imported setup saved");
    await first.kill();

    // Writing on, and the wheel click's Easy-Shift function changed on profile 1.
    const cfg = readJson("config.json");
    const active = cfg.profiles.find((p: { id: string }) => p.id === cfg.activeProfileId);
    expect(active.slot).toBe(1);
    active.bindings.wheelClick.shift = { kind: "fn", id: "mouse.right" };
    cfg.deviceWrites = true;
    writeFileSync(`${dataDir}/config.json`, JSON.stringify(cfg, null, 2));

    // Pacing slowed down, so the page dies in the middle of the write.
    const app = session.launch(["--hidden"], { QUILLSPARK_SIM_SLEEP_SCALE: "2", QUILLSPARK_SIM_STATE: mouse });
    await app.ready();
    await app.eval("window.__before = true");
    await until(async () => (await app.text(".sb-sync-text")).startsWith("Writing buttons P1"), 60_000, "the table write");
    const killed = await killPage(app);

    await pageBack(app, killed);
    await app.inLine();
    // Entry 17 (the wheel click on Easy-Shift) now holds what entry 1 (the right button) does.
    const table = (JSON.parse(readFileSync(mouse, "utf8")).tables[0] as string).replace(/\s/g, "");
    const entry = (i: number) => table.slice((3 + 4 * i) * 2, (7 + 4 * i) * 2);
    expect(entry(17)).toBe(entry(1));
    expect(readJson("state.json").written["t:0"].replace(/\s/g, "")).toBe(table);
    expect(readJson("config.json").profiles.find((p: { id: string }) => p.id === cfg.activeProfileId).bindings.wheelClick.shift).toEqual({
      kind: "fn",
      id: "mouse.right",
    });
    expect(app.proc.exitCode).toBeNull();
  });
});
