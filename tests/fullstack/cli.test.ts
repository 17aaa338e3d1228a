// The command line against a running Quillspark on the emulated mouse: what it prints,
// its exit codes, and what it changes in the mouse and in config.json.
import { execFile, execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, readlinkSync, symlinkSync, writeFileSync } from "node:fs";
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

  it("starts it hidden and answers once it listens", async () => {
    const ran = await quillspark(["status", "--json"]);
    expect([ran.code, ran.stderr]).toEqual([0, ""]);
    expect(JSON.parse(ran.stdout)).toMatchObject({ device: { connected: true }, profile: { slot: 1 } });
    expect(lockHolders(session.path("runtime", "com.dervel.quillspark.lock"))).toHaveLength(1);
  });
});
