// The resident without the browser engine: hidden in the tray it runs no window process
// and maps no GTK; the window process starts on demand, ends when hidden and idle, and
// may crash without taking the tray, the mouse or the configuration with it.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { descendants, FAST_MOUSE, Session, until, type AppProcess } from "./harness";
import { activate, clickMenuItem, trayItem } from "./tray-host";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

/** The window process ends this soon after its window hides (and its page is idle). */
const IDLE = { ...FAST_MOUSE, QUILLSPARK_SIM_WINDOW_IDLE_MS: "300" };

async function windowGone(app: AppProcess): Promise<void> {
  await until(async () => (await app.window()).process === null && app.windowProcess() === null, 10_000,
    "the window process to end");
}

/** The mouse's active profile index, from the emulator's state file. */
function mouseProfile(stateFile: string): number | null {
  try {
    return (JSON.parse(readFileSync(stateFile, "utf8")) as { active: number }).active;
  } catch {
    return null;
  }
}

describe("the resident", () => {
  it("started hidden runs no window process and maps no GTK; a tray click shows the window", async () => {
    const app = session.launch(["--hidden"], IDLE);
    const item = await trayItem(session, app);
    expect(descendants(app.proc.pid!).map((p) => p.comm)).toEqual([]);
    const maps = readFileSync(`/proc/${app.proc.pid}/maps`, "utf8");
    expect(maps).not.toMatch(/libgtk|libgdk|libwebkit|libjavascriptcore/);

    await activate(session, item);
    await until(async () => (await app.window()).visible, 20_000, "the window to show");
    expect(app.windowProcess()).not.toBeNull();
  });

  it("ends the window process when hidden and idle, and starts a fresh one after it ended or crashed", async () => {
    const app = session.launch([], IDLE);
    const item = await trayItem(session, app);
    await until(async () => (await app.window()).visible, 20_000, "the window to show");
    const first = (await app.window()).process;
    await app.ready();
    await app.eval("window.__quillsparkHost.win('close')");
    await windowGone(app);
    expect(app.webProcess()).toBeNull();

    await activate(session, item);
    await until(async () => (await app.window()).visible, 20_000, "a fresh window to show");
    const second = (await app.window()).process;
    expect(second).not.toBe(first);

    process.kill(second!, "SIGKILL");
    await windowGone(app);
    await activate(session, item);
    await until(async () => (await app.window()).visible, 20_000, "a window after the crash");
    expect(app.proc.exitCode).toBeNull();
  });

  it("a profile or the switch clicked in the tray with no window reach the mouse and config.json, and the next opening", async () => {
    const stateFile = session.path("mouse.json");
    const app = session.launch([], { ...IDLE, QUILLSPARK_SIM_STATE: stateFile });
    const item = await trayItem(session, app);
    // A first opening reads the mouse and saves the configuration; then the window closes and goes.
    await app.ready();
    await app.inLine();
    await app.eval("window.__quillsparkHost.win('close')");
    await windowGone(app);

    clickMenuItem(session, item, "3 · Profile 3");
    await until(() => mouseProfile(stateFile) === 2, 15_000, "the mouse on profile 3");
    const config = session.path("config", "com.dervel.quillspark", "config.json");
    const saved = () =>
      JSON.parse(readFileSync(config, "utf8")) as {
        activeProfileId: string;
        profiles: { id: string; name: string }[];
        autoSwitch: { enabled: boolean };
      };
    await until(() => saved().profiles.find((p) => p.id === saved().activeProfileId)?.name === "Profile 3", 10_000,
      "the choice in config.json");
    const enabled = saved().autoSwitch.enabled;
    clickMenuItem(session, item, "Automatic profile switch");
    await until(() => saved().autoSwitch.enabled === !enabled, 10_000, "the switch toggled in config.json");
    expect(app.windowProcess()).toBeNull();

    // Opened from the tray: shown, it stays.
    await activate(session, item);
    await until(async () => (await app.window()).visible, 20_000, "the window to show");
    await app.ready();
    await until(() => app.eval("return !!window.__quillsparkCli"), 20_000, "the page to boot");
    expect(await app.eval("return window.__quillsparkCli.status()")).toMatchObject({
      profile: { name: "Profile 3" },
      autoSwitch: { enabled: !enabled },
    });
  });

  describe("reopening after the window process ended", () => {
    /** A first opening that reads and imports the mouse, then the window closes and its process ends. */
    async function openedOnceAndGone(): Promise<{ app: AppProcess; item: string }> {
      const app = session.launch([], IDLE);
      const item = await trayItem(session, app);
      await app.ready();
      await app.inLine();
      await app.eval("window.__quillsparkHost.win('close')");
      await windowGone(app);
      return { app, item };
    }

    async function reopened(app: AppProcess, item: string): Promise<void> {
      await activate(session, item);
      await until(async () => (await app.window()).visible, 20_000, "the window to show");
      await app.ready();
      await app.inLine();
    }

    it("takes the tables the resident kept: no table is read from the mouse", async () => {
      const { app, item } = await openedOnceAndGone();
      const before = await app.mouse();
      await reopened(app, item);
      expect((await app.mouse()).tableFrames).toBe(before.tableFrames);
      const kept = await app.eval<{ epoch: number; tables: unknown[] | null }>(
        "return await window.__quillsparkHost.invoke('kept_tables')");
      expect(kept.tables).toHaveLength(5);
    });

    it("reads the tables again when the mouse was unplugged and plugged back meanwhile", async () => {
      const { app, item } = await openedOnceAndGone();
      await app.replug();
      const before = await app.mouse();
      await reopened(app, item);
      // Five tables, each five blocks, each a request and a fetch.
      expect((await app.mouse()).tableFrames - before.tableFrames).toBeGreaterThanOrEqual(5 * 5 * 2);
    });

    it("reads the tables again when the maker's program ran and quit while no window ran", async () => {
      const { app, item } = await openedOnceAndGone();
      const epoch = async () => (await app.command<{ epoch: number }>("kept_tables")).epoch;
      const before = await epoch();
      // A stand-in that lists under the name the maker's program has under Wine.
      const maker = spawn("sleep", ["60"], { argv0: "C:\\Program Files\\Turtle Beach Swarm II.exe", stdio: "ignore" });
      const gone = new Promise((r) => maker.once("exit", r));
      try {
        await until(async () => (await epoch()) > before, 20_000, "the resident to see the maker's program");
      } finally {
        maker.kill("SIGKILL");
        await gone;
      }
      expect(app.windowProcess()).toBeNull();
      const frames = await app.mouse();
      await reopened(app, item);
      expect((await app.mouse()).tableFrames - frames.tableFrames).toBeGreaterThanOrEqual(5 * 5 * 2);
    });
  });
});
