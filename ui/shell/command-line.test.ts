// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Config } from "../model";
import { OVER_LIMIT_FILES } from "../model/test-over-limits";
import { settle, testHost, type TestHost } from "../sync/test-host";
import { PLUGS } from "../views";
import { boot } from "./boot";
import type { CommandLineEntry } from "./command-line";
import { mountSkeleton } from "./test-shell";

let host: TestHost;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  mountSkeleton();
  host = testHost();
});
afterEach(async () => {
  await settle(30_000);
  vi.useRealTimers();
});

async function entry(): Promise<CommandLineEntry> {
  const booting = boot(PLUGS, document, host.access);
  await settle();
  const shell = await booting;
  shell.ctx.store.renameProfile(shell.ctx.store.cfg.profiles[2]!.id, "Éclair");
  await settle();
  return window.__quillsparkCli!;
}

const lastSaved = () => host.commands("save_config").at(-1)?.cfg as Config;

// Each case boots the whole window on a busy machine.
describe("the command line's entry on the page", { timeout: 20_000 }, () => {
  it("finds profiles by slot, by name, and by name whatever the case and accents", async () => {
    const cli = await entry();
    const third = cli.findProfile({ slot: 3 });
    expect(third).toMatchObject({ slot: 3, name: "Éclair" });
    expect(cli.findProfile({ name: "Éclair" })).toEqual(third);
    expect(cli.findProfile({ name: "eclair" })).toEqual(third);
    expect([cli.findProfile({ name: "Nope" }), cli.findProfile({ slot: 6 })]).toEqual([null, null]);
  });

  it("turns the automatic switch on with the configuration saved before it answers", async () => {
    const cli = await entry();
    await cli.setAutoSwitch(true);
    expect(lastSaved().autoSwitch.enabled).toBe(true);
    expect(cli.status()).toMatchObject({ autoSwitch: { enabled: true, program: null }, deviceWrites: false });
  });

  it("imports an exported file saved, keeping this machine's write switch and start-up setting", async () => {
    const cli = await entry();
    const exported = JSON.parse(cli.exportText()) as Config;
    const other = { ...exported, deviceWrites: true, startWithWindows: false };
    other.profiles = exported.profiles.map((p) => ({ ...p, name: `${p.name} bis` }));
    expect(await cli.importText(JSON.stringify(other))).toEqual({ ok: true, value: null });
    expect(lastSaved().profiles.map((p) => p.name)).toEqual(other.profiles.map((p) => p.name));
    expect([lastSaved().deviceWrites, lastSaved().startWithWindows]).toEqual([exported.deviceWrites, exported.startWithWindows]);
  });

  it("settles: what the page holds is saved, and it is not idle while a write is due or the save failed", async () => {
    const cli = await entry();
    expect(await cli.settle()).toBe(true);
    const saves = host.commands("save_config").length;
    void cli.setAutoSwitch(true);
    expect(await cli.settle()).toBe(true);
    expect(host.commands("save_config").length).toBeGreaterThan(saves);
    host.fail("save_config", "disk full", 2);
    await cli.setAutoSwitch(false).catch(() => {});
    expect(await cli.settle()).toBe(false);
  });

  it("fails a request whose configuration could not be saved, instead of answering done", async () => {
    const cli = await entry();
    host.fail("save_config", "disk full", 2);
    await expect(cli.setAutoSwitch(true)).rejects.toThrow("disk full");
    await expect(cli.importText(cli.exportText())).rejects.toThrow("disk full");
    await expect(cli.setAutoSwitch(false)).resolves.toBeUndefined();
  });

  it.each([
    ["not JSON", "{oops"],
    ["no profiles list", "[]"],
    ["no profiles list", '{"macros": []}'],
    ...OVER_LIMIT_FILES,
  ])("refuses a file with %s and changes nothing", async (error, text) => {
    const cli = await entry();
    const before = cli.exportText();
    const saves = host.commands("save_config").length;
    expect(await cli.importText(text)).toEqual({ ok: false, error });
    expect(cli.exportText()).toBe(before);
    expect(host.commands("save_config")).toHaveLength(saves);
  });
});
