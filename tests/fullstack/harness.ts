// Starts the application the way a user's session would, in isolation: a private
// D-Bus session bus and temporary XDG directories per session, on the X display that
// the suite runs under.
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, existsSync, readdirSync, readFileSync } from "node:fs";
import { connect, type Socket } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

export const APP = resolve(process.env.QS_APP ?? "build/bin/quillspark-sim");

/** Launch environment: the emulated mouse's pacing scaled down a hundredfold. */
export const FAST_MOUSE: NodeJS.ProcessEnv = { QUILLSPARK_SIM_SLEEP_SCALE: "0.01" };

/** Resolves once `check` holds, polling every 50 ms; rejects after `ms`. */
// Waits are for positive signals, so patience costs nothing when they come; a loaded
// machine gets three times the time a test names.
const PATIENCE = 3;

export async function until<T>(check: () => T | Promise<T>, ms = 20_000, what = "condition"): Promise<NonNullable<T>> {
  const end = Date.now() + ms * PATIENCE;
  // A check that throws (a file not written yet) is not there yet either.
  let failure: unknown = null;
  for (;;) {
    try {
      const value = await check();
      if (value) return value as NonNullable<T>;
    } catch (error) {
      failure = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${failure ? ` (last: ${String(failure)})` : ""}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export interface WindowState {
  visible: boolean;
  decorated: boolean;
  width: number;
  height: number;
  /** Context menus the page asked for, those the window showed, and the last one's labels. */
  menusRequested: number;
  menusShown: number;
  lastMenu: string[];
  /** Loads of the page after its web process ended; whether the window waits for Reload instead. */
  pageReloads: number;
  waitingForReload: boolean;
  /** The window process, or null while none runs. */
  process: number | null;
}

interface ProcessEntry {
  pid: number;
  ppid: number;
  comm: string;
}

/** The live processes, read from /proc. */
function processes(): ProcessEntry[] {
  const out: ProcessEntry[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat: string;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    // "pid (comm) state ppid …"
    const [, comm, state, ppid] = /^\d+ \((.*)\) (\S) (\d+)/.exec(stat) ?? [];
    if (comm !== undefined && state !== "Z") out.push({ pid: Number(entry), ppid: Number(ppid), comm });
  }
  return out;
}

/** The live processes under `pid`, children first. */
export function descendants(pid: number): ProcessEntry[] {
  const all = processes();
  const found: ProcessEntry[] = [];
  for (let parents = new Set([pid]); parents.size > 0; ) {
    const next = all.filter((p) => parents.has(p.ppid));
    found.push(...next);
    parents = new Set(next.map((p) => p.pid));
  }
  return found;
}

export class AppProcess {
  readonly exited: Promise<number | null>;
  private socket?: Socket;
  private pending: ((line: string) => void)[] = [];
  output = "";

  constructor(
    readonly proc: ChildProcess,
    private readonly controlPath: string,
  ) {
    proc.stdout?.on("data", (d) => (this.output += String(d)));
    proc.stderr?.on("data", (d) => (this.output += String(d)));
    this.exited = new Promise((r) => proc.on("exit", (code) => r(code)));
  }

  private async control(): Promise<Socket> {
    if (this.socket) return this.socket;
    await until(
      () => {
        if (this.proc.exitCode !== null) throw new Error(`the app exited (${this.proc.exitCode}): ${this.output}`);
        return existsSync(this.controlPath);
      },
      30_000,
      "the test control socket",
    );
    const socket = await new Promise<Socket>((res, rej) => {
      const s = connect(this.controlPath, () => res(s));
      s.on("error", rej);
    });
    createInterface({ input: socket }).on("line", (line) => this.pending.shift()?.(line));
    this.socket = socket;
    return socket;
  }

  private async request(message: object): Promise<unknown> {
    const socket = await this.control();
    const line = await new Promise<string>((res) => {
      this.pending.push(res);
      socket.write(JSON.stringify(message) + "\n");
    });
    const reply = JSON.parse(line) as { ok?: unknown; error?: string };
    if (reply.error !== undefined) throw new Error(reply.error);
    return reply.ok;
  }

  window(): Promise<WindowState> {
    return this.request({ window: true }) as Promise<WindowState>;
  }

  /** Runs the body of an async function in the UI page and returns its result. */
  eval<T = unknown>(body: string): Promise<T> {
    return this.request({ eval: body }) as Promise<T>;
  }

  /**
   * Answers the save dialog the host shows for a download with `path`, or cancels it with
   * null; the name the dialog suggested, or null while no dialog waits.
   */
  answerSave(path: string | null): Promise<string | null> {
    return this.request({ save: path }) as Promise<string | null>;
  }

  /** What the emulated mouse was sent so far: every frame, and those carrying a button table. */
  mouse(): Promise<{ frames: number; tableFrames: number }> {
    return this.request({ mouse: true }) as Promise<{ frames: number; tableFrames: number }>;
  }

  /** Pulls the emulated mouse's cable (or dongle) out and puts it back. */
  async replug(): Promise<void> {
    await this.request({ replug: true });
  }

  /** The reply of the resident's command `name`, run without arguments and without any window. */
  command<T = unknown>(name: string): Promise<T> {
    return this.request({ command: name }) as Promise<T>;
  }

  /** The text of the first element matching `selector` in the UI page; "" when there is none. */
  text(selector: string): Promise<string> {
    return this.eval<string>(`return document.querySelector(${JSON.stringify(selector)})?.textContent ?? ""`);
  }

  /** Resolves once the UI has read the mouse and brought it in line with the configuration. */
  async inLine(): Promise<void> {
    await until(async () => (await this.text(".sb-sync-text")) === "Mouse up to date", 30_000, "the mouse to be read and in line");
  }

  /** Resolves once the UI document has loaded with the bridge in place. */
  async ready(): Promise<void> {
    await until(async () => {
      try {
        return await this.eval<boolean>("return document.readyState === 'complete' && !!window.__quillsparkHost");
      } catch {
        return false;
      }
    }, 30_000, "the UI to load");
  }

  /** The live web process showing the UI's page (under the app's window process), or null. */
  webProcess(): number | null {
    return descendants(this.proc.pid!).find((p) => p.comm === "WebKitWebProces")?.pid ?? null;
  }

  /** The live window process (a child of the app), or null. */
  windowProcess(): number | null {
    // The kernel cuts comm to 15 characters.
    return descendants(this.proc.pid!).find((p) => p.comm === "quillspark-wind" && p.ppid === this.proc.pid)?.pid ?? null;
  }

  async kill(): Promise<void> {
    this.socket?.destroy();
    if (this.proc.exitCode === null && this.proc.pid) {
      try {
        process.kill(-this.proc.pid, "SIGKILL");
      } catch {
        // already gone
      }
    }
    await this.exited;
  }
}

export class Session {
  readonly dir: string;
  readonly env: NodeJS.ProcessEnv;
  private readonly bus: ChildProcess;
  private readonly apps: AppProcess[] = [];
  private launches = 0;

  private constructor(bus: ChildProcess, address: string, dir: string, extraEnv: NodeJS.ProcessEnv) {
    this.bus = bus;
    this.dir = dir;
    this.env = {
      PATH: process.env.PATH,
      DISPLAY: process.env.DISPLAY,
      XAUTHORITY: process.env.XAUTHORITY,
      LANG: "C.UTF-8",
      HOME: join(dir, "home"),
      XDG_CONFIG_HOME: join(dir, "config"),
      XDG_DATA_HOME: join(dir, "data"),
      XDG_CACHE_HOME: join(dir, "cache"),
      XDG_RUNTIME_DIR: join(dir, "runtime"),
      DBUS_SESSION_BUS_ADDRESS: address,
      NO_AT_BRIDGE: "1",
      ...extraEnv,
    };
  }

  static async start(extraEnv: NodeJS.ProcessEnv = {}): Promise<Session> {
    const dir = mkdtempSync(join(tmpdir(), "qs-session-"));
    for (const sub of ["home", "config", "data", "cache", "runtime"]) mkdirSync(join(dir, sub), { mode: 0o700 });
    const bus = spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", "--print-address=1"], {
      stdio: ["ignore", "pipe", "ignore"],
    });
    const address = await new Promise<string>((res, rej) => {
      createInterface({ input: bus.stdout! }).once("line", res);
      bus.on("error", rej);
    });
    return new Session(bus, address.trim(), dir, extraEnv);
  }

  path(...parts: string[]): string {
    return join(this.dir, ...parts);
  }

  launch(args: string[] = [], env: NodeJS.ProcessEnv = {}): AppProcess {
    const control = this.path("runtime", `control-${this.launches++}.sock`);
    const proc = spawn(APP, args, {
      env: { ...this.env, QUILLSPARK_TEST_CONTROL: control, ...env },
      stdio: ["ignore", "pipe", "pipe"],
      detached: true, // its own process group, so the web processes go with it
    });
    const app = new AppProcess(proc, control);
    this.apps.push(app);
    return app;
  }

  /** Top-level X windows titled "Quillspark". */
  mainWindows(): number {
    const tree = execFileSync("xwininfo", ["-root", "-tree"], { env: this.env, encoding: "utf8" });
    return tree.split("\n").filter((l) => /"Quillspark": \(/.test(l)).length;
  }

  /** Runs xdotool on the session's display (real X input, through GTK to the page). */
  xdotool(...args: string[]): string {
    return execFileSync("xdotool", args, { env: this.env, encoding: "utf8" });
  }

  /** Mapped popup-menu windows on the display (a context menu shown by GTK). */
  popupMenus(): number {
    // A window may go away between the listing and the look at it: it is no menu then.
    const run = (cmd: string, args: string[]) => {
      try {
        return execFileSync(cmd, args, { env: this.env, encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
      } catch {
        return "";
      }
    };
    const ids = [...run("xwininfo", ["-root", "-children"]).matchAll(/^\s+(0x[0-9a-f]+)/gm)].map((m) => m[1]!);
    return ids.filter(
      (id) =>
        run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"]).includes("_NET_WM_WINDOW_TYPE_POPUP_MENU") &&
        run("xwininfo", ["-id", id]).includes("IsViewable"),
    ).length;
  }

  async stop(): Promise<void> {
    await Promise.all(this.apps.map((a) => a.kill()));
    this.bus.kill();
    rmSync(this.dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}
