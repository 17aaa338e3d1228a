// The command line against a running Quillspark on the emulated mouse: what it prints,
// its exit codes, and what it changes in the mouse and in config.json.
import { execFile, execFileSync } from "node:child_process";
import { connect } from "node:net";
import { createInterface } from "node:readline";
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, readlinkSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OVER_LIMIT_FILES } from "../../ui/model/test-over-limits";
import { APP, FAST_MOUSE, Session, until, type AppProcess } from "./harness";

interface Ran {
  code: number;
  stdout: string;
  stderr: string;
}

let session: Session;
let app: AppProcess;
let stateFile: string;
let configFile: string;

function quillspark(args: string[], env: NodeJS.ProcessEnv = {}): Promise<Ran> {
  return new Promise((resolve) => {
    execFile(APP, args, { env: { ...session.env, ...FAST_MOUSE, QUILLSPARK_SIM_STATE: stateFile, ...env }, timeout: 60_000 },
      (error, stdout, stderr) => resolve({ code: error ? Number(error.code ?? -1) : 0, stdout, stderr }));
  });
}

const mouseProfile = () => (JSON.parse(readFileSync(stateFile, "utf8")) as { active: number }).active;
const config = () => JSON.parse(readFileSync(configFile, "utf8")) as { activeProfileId: string; autoSwitch: { enabled: boolean }; profiles: { id: string; slot: number; name: string }[] };
const profileIn = (slot: number) => config().profiles.find((p) => p.slot === slot)!;

/** Processes holding the instance lock of a session, so a holder the command line started can be ended. */
function lockHolders(lock: string): number[] {
  const pids: number[] = [];
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (readdirSync(`/proc/${pid}/fd`).some((fd) => readlinkSync(`/proc/${pid}/fd/${fd}`) === lock)) pids.push(Number(pid));
    } catch {
      // gone, or not ours
    }
  }
  return pids;
}

describe("with Quillspark running", () => {
  beforeAll(async () => {
    session = await Session.start();
    stateFile = session.path("mouse.json");
    configFile = session.path("config", "com.dervel.quillspark", "config.json");
    app = session.launch(["--hidden"], { ...FAST_MOUSE, QUILLSPARK_SIM_STATE: stateFile });
    await app.ready();
    await app.inLine();
    // The mouse's setup, imported at this first start, is saved a moment after.
    await until(() => config(), 10_000, "the imported configuration to be saved");
  });
  afterAll(async () => {
    await session.stop();
  });

  it("tells the status as text and as JSON", async () => {
    const text = await quillspark(["status"]);
    expect(text).toMatchObject({ code: 0, stderr: "" });
    expect(text.stdout).toContain("Mouse:                KONE XP Air · cable · battery 60 % (charging)\n");
    expect(text.stdout).toContain(`Active profile:       1 · ${profileIn(1).name}\n`);
    expect(text.stdout).toContain("Automatic switch:     on\n");
    expect(text.stdout).toContain("Writing to the mouse: off\n");
    expect(text.stdout).toContain("Sync:                 mouse up to date\n");

    const json = await quillspark(["status", "--json"]);
    expect(json.code).toBe(0);
    expect(JSON.parse(json.stdout)).toMatchObject({
      device: { connected: true, via: "wired", battery: 60 },
      profile: { slot: 1, id: config().activeProfileId },
      autoSwitch: { enabled: true, program: null },
      deviceWrites: false,
      sync: { phase: "idle", queue: 0 },
    });
  });

  it("switches the mouse and the configuration by slot and by name, as a tray click does", async () => {
    const third = profileIn(3);
    expect(await quillspark(["profile", "3"])).toEqual({ code: 0, stdout: `Profile 3 · ${third.name} is active\n`, stderr: "" });
    expect(mouseProfile()).toBe(2);
    expect(config().activeProfileId).toBe(third.id);
    expect(await app.eval("return window.__quillsparkCli.status().profile.slot")).toBe(3);

    const second = profileIn(2);
    const byName = await quillspark(["profile", second.name, "--json"]);
    expect(byName.code).toBe(0);
    expect(JSON.parse(byName.stdout)).toEqual({ id: second.id, slot: 2, name: second.name });
    expect([mouseProfile(), config().activeProfileId]).toEqual([1, second.id]);
  });

  it("turns the automatic switch on and off", async () => {
    expect(await quillspark(["auto", "on"])).toEqual({ code: 0, stdout: "Automatic profile switch on\n", stderr: "" });
    expect(config().autoSwitch.enabled).toBe(true);
    const off = await quillspark(["auto", "off", "--json"]);
    expect([off.code, JSON.parse(off.stdout)]).toEqual([0, { enabled: false }]);
    expect(config().autoSwitch.enabled).toBe(false);
  });

  it("exports, then imports the file back to the same config.json", async () => {
    const before = readFileSync(configFile, "utf8");
    const file = session.path("home", "setup.json");
    expect(await quillspark(["export", file])).toEqual({ code: 0, stdout: `Configuration exported to ${file}\n`, stderr: "" });
    expect(JSON.parse(readFileSync(file, "utf8"))).toEqual(JSON.parse(before));

    expect((await quillspark(["profile", "4"])).code).toBe(0);
    expect(readFileSync(configFile, "utf8")).not.toBe(before);
    expect(await quillspark(["import", file])).toEqual({ code: 0, stdout: `Configuration imported from ${file}\n`, stderr: "" });
    expect(readFileSync(configFile, "utf8")).toBe(before);
  });

  it.each([
    [["profile", "Nope"], 1, "quillspark: there is no profile named “Nope”\n"],
    [["profile", "0"], 2, "there is no profile slot 0: slots are numbered 1 to 5"],
    [["profile", "6"], 2, "there is no profile slot 6: slots are numbered 1 to 5"],
    [["import", "not-config.json"], 1, "{home}/not-config.json is not a Quillspark configuration file (no list of profiles)"],
    [["import", "broken.json"], 1, "{home}/broken.json is not a Quillspark configuration file (not JSON)"],
    [["import", "missing.json"], 1, "cannot read {home}/missing.json: No such file or directory"],
    [["import", "fifo.json"], 1, "cannot read {home}/fifo.json: not a regular file"],
    [["import", "zero.json"], 1, "cannot read {home}/zero.json: not a regular file"],
    [["import", "deep.json"], 1, "{home}/deep.json is not a Quillspark configuration file (nested too deeply to be saved, over 64 levels)"],
    [["import", "wide.json"], 1, "{home}/wide.json is not a Quillspark configuration file (too large to be saved, over 8 MiB)"],
    [["export", "../config/com.dervel.quillspark/config.json"], 1, "/config/com.dervel.quillspark/config.json is one of Quillspark's own files"],
    [["export", "../config/com.dervel.quillspark/state.json"], 1, "/config/com.dervel.quillspark/state.json is one of Quillspark's own files"],
    [["auto", "maybe"], 2, "auto needs on or off, not “maybe”"],
    [["frobnicate"], 2, "unknown command “frobnicate”"],
    [["--hidde"], 2, "unknown option “--hidde”"],
    [["--bogus"], 2, "unknown option “--bogus”\nUsage: quillspark [--hidden]\n"],
  ])("refuses %j with exit code %i and changes nothing", async (args, code, message) => {
    writeFileSync(session.path("home", "not-config.json"), "[]");
    writeFileSync(session.path("home", "broken.json"), "{ profiles:");
    for (const [problem, text] of OVER_LIMIT_FILES) writeFileSync(session.path("home", problem === "too large" ? "wide.json" : "deep.json"), text);
    if (!existsSync(session.path("home", "fifo.json"))) execFileSync("mkfifo", [session.path("home", "fifo.json")]);
    if (!existsSync(session.path("home", "zero.json"))) symlinkSync("/dev/zero", session.path("home", "zero.json"));
    const dataFolder = session.path("config", "com.dervel.quillspark");
    const before = readFileSync(configFile, "utf8");
    const state = readFileSync(`${dataFolder}/state.json`, "utf8");
    const page = await app.eval("return window.__quillsparkCli.exportText()");
    const profile = mouseProfile();
    const ran = await new Promise<Ran>((resolve) => {
      execFile(APP, args, { cwd: session.path("home"), env: { ...session.env, ...FAST_MOUSE } }, (error, stdout, stderr) =>
        resolve({ code: error ? Number(error.code) : 0, stdout, stderr }));
    });
    expect(ran.code).toBe(code);
    expect(ran.stdout).toBe("");
    expect(ran.stderr).toContain(message.replace("{home}", session.path("home")));
    expect([readFileSync(configFile, "utf8"), mouseProfile()]).toEqual([before, profile]);
    expect([readFileSync(`${dataFolder}/state.json`, "utf8"), await app.eval("return window.__quillsparkCli.exportText()")]).toEqual([state, page]);
  });

  it("answers in the user's language", async () => {
    const ran = await quillspark(["profile", "Nope"], { LANGUAGE: "fr" });
    expect([ran.code, ran.stderr]).toEqual([1, "quillspark: aucun profil ne s'appelle « Nope »\n"]);
  });

  it("exports and imports file names that are not UTF-8, byte for byte", async () => {
    const home = session.path("home");
    // Bash gives the program the raw bytes; node would send UTF-8.
    const inBash = (script: string) => new Promise<Ran>((resolve) => {
      execFile("bash", ["-c", script, APP], { cwd: home, env: { ...session.env, ...FAST_MOUSE, QUILLSPARK_SIM_STATE: stateFile } },
        (error, stdout, stderr) => resolve({ code: error ? Number(error.code ?? -1) : 0, stdout, stderr }));
    });
    const names = () => readdirSync(home, { encoding: "buffer" }).map((name) => name.toString("latin1"));
    expect((await inBash(`exec "$0" export $'caf\\xe9.json'`)).code).toBe(0);
    expect(names()).toContain("caf\xe9.json");
    expect(names()).not.toContain("caf\xef\xbf\xbd.json");

    // The name the bytes would become in UTF-8 is another file, which must not be read.
    writeFileSync(join(home, "x\uFFFD.json"), "[]");
    const imported = await inBash(`cp $'caf\\xe9.json' $'x\\xe9.json' && exec "$0" import $'x\\xe9.json'`);
    expect([imported.code, imported.stderr]).toEqual([0, ""]);
  });

  it("says the profile switched but was not saved when config.json cannot be written", async () => {
    const saved = readFileSync(configFile, "utf8");
    const fifth = profileIn(5);
    // Not even root can rename a file over a directory that holds something.
    rmSync(configFile);
    mkdirSync(join(configFile, "in-the-way"), { recursive: true });
    try {
      const ran = await quillspark(["profile", "5"]);
      expect(ran.code).toBe(1);
      expect(ran.stderr).toMatch(/^quillspark: switched to profile 5 · .*, but it could not be saved in config\.json \(.+\)\n$/);
      expect(ran.stderr).toContain(` · ${fifth.name}, `);
      expect(mouseProfile()).toBe(4);
    } finally {
      rmSync(configFile, { recursive: true });
      writeFileSync(configFile, saved);
    }
  });

  it("shows the window, with or without a session bus", async () => {
    expect(await quillspark(["show"], { DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent" })).toEqual({ code: 0, stdout: "", stderr: "" });
    await until(async () => (await app.window()).visible, 10_000, "the window to show");
  });
});

describe("with no Quillspark running", () => {
  beforeAll(async () => {
    session = await Session.start();
    stateFile = session.path("mouse.json");
  });
  afterAll(async () => {
    for (const pid of lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))) {
      process.kill(-pid, "SIGKILL"); // its own session and process group, web processes included
    }
    await session.stop();
  });

  it("refuses an unknown option with the usage, starting nothing", async () => {
    const ran = await quillspark(["--bogus"]);
    expect(ran.code).toBe(2);
    expect(ran.stderr).toContain("quillspark: unknown option “--bogus”\nUsage: quillspark [--hidden]\n");
    expect(lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))).toHaveLength(0);
  });

  it("neither starts nor asks anything through a runtime folder open to others", async () => {
    const runtime = session.path("runtime");
    chmodSync(runtime, 0o777);
    try {
      const ran = await quillspark(["status"]);
      expect(ran.code).toBe(1);
      expect(ran.stderr).toBe(`quillspark: the runtime folder ${runtime} is open to other users (mode 0777): make it yours alone (chmod 700 ${runtime}) or set XDG_RUNTIME_DIR to a folder only you can write to\n`);
      expect(lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))).toHaveLength(0);
    } finally {
      chmodSync(runtime, 0o700);
    }
  });

  it("starts it hidden and answers once it listens", async () => {
    const ran = await quillspark(["status", "--json"]);
    expect([ran.code, ran.stderr]).toEqual([0, ""]);
    expect(JSON.parse(ran.stdout)).toMatchObject({ device: { connected: true }, profile: { slot: 1 } });
    expect(lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))).toHaveLength(1);
  });
});

describe("with several commands at once and no Quillspark running", () => {
  beforeAll(async () => {
    session = await Session.start();
    stateFile = session.path("mouse.json");
  });
  afterAll(async () => {
    for (const pid of lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))) process.kill(-pid, "SIGKILL");
    await session.stop();
  });

  it("starts one Quillspark, which stays hidden", async () => {
    // The one that starts takes the test control with it, to be asked about its window.
    const control = session.path("runtime", "control.sock");
    const ran = await Promise.all([1, 2, 3].map(() => quillspark(["status", "--json"], { QUILLSPARK_TEST_CONTROL: control })));
    expect(ran.map((r) => [r.code, r.stderr])).toEqual([[0, ""], [0, ""], [0, ""]]);
    expect(lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))).toHaveLength(1);
    const window = await new Promise<{ ok: { visible: boolean } }>((resolve, reject) => {
      const socket = connect(control, () => socket.write(JSON.stringify({ window: true }) + "\n"));
      socket.on("error", reject);
      createInterface({ input: socket }).once("line", (line) => {
        socket.destroy();
        resolve(JSON.parse(line) as { ok: { visible: boolean } });
      });
    });
    expect(window.ok.visible).toBe(false);
  });
});
