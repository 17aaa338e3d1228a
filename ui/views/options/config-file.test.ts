// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { hostAccess } from "../../access";
import { fakeBridge } from "../../access/test-bridge";
import { CONFIG_MAX_BYTES, createStore } from "../../model";
import { OVER_LIMIT_FILES } from "../../model/test-over-limits";
import { exportConfig, importConfigFile, readConfigFile } from "./config-file";

describe("readConfigFile", { timeout: 20_000 }, () => {
  it.each<[string, Blob, string]>([
    ["a file over the size limit", new Blob([new Uint8Array(CONFIG_MAX_BYTES + 1)]), "too large"],
    ...OVER_LIMIT_FILES.map(([error, text]): [string, Blob, string] => [`a configuration ${error} to be saved`, new Blob([text]), error]),
    ["a file that is not JSON", new Blob(["{oops"]), "not JSON"],
    ["an array", new Blob(["[]"]), "no profiles list"],
    ["an object without profiles", new Blob(['{"macros":[]}']), "no profiles list"],
  ])("refuses %s", async (_, file, error) => {
    expect(await readConfigFile(file)).toEqual({ ok: false, error });
  });

  it("normalises what it accepts", async () => {
    const read = await readConfigFile(new Blob(['{"profiles":[{"name":"Aim"}],"deviceWrites":true}']));
    if (!read.ok) throw new Error(read.error);
    expect(read.value.profiles.map((p) => [p.name, p.slot])).toEqual([["Aim", 1]]);
    expect(read.value.deviceWrites).toBe(true);
  });
});

describe("exportConfig with a host", () => {
  afterEach(async () => {
    await vi.advanceTimersByTimeAsync(30_000); // lets every toast go
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it("tells how each export ended once the host has saved it, and frees its address then", async () => {
    vi.useFakeTimers();
    const clicks = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    const revoked = vi.spyOn(URL, "revokeObjectURL");
    const host = fakeBridge();
    const store = createStore({ saveConfig: () => {} });
    const shown = () => document.querySelector("#toasts .toast:not(.leaving) .toast-msg")?.textContent ?? null;
    document.body.innerHTML = '<div id="toasts"></div>';

    exportConfig(store, hostAccess(host.bridge));
    expect(clicks.mock.contexts[0]).toMatchObject({ download: "quillspark-config.json" });
    expect([host.listeners("download-done"), revoked.mock.calls.length]).toEqual([1, 0]);
    host.emit("download-done", { file: null }); // cancelled: nothing to say
    expect([shown(), host.listeners("download-done"), revoked.mock.calls.length]).toEqual([null, 0, 1]);

    exportConfig(store, hostAccess(host.bridge));
    exportConfig(store, hostAccess(host.bridge));
    host.emit("download-done", { file: null, error: "Permission denied" });
    expect(shown()).toBe("The configuration could not be exported · Permission denied");
    await vi.advanceTimersByTimeAsync(10_000);
    host.emit("download-done", { file: "setup.json" });
    await vi.advanceTimersByTimeAsync(0);
    expect(shown()).toBe("Configuration exported as setup.json");
    expect([host.listeners("download-done"), revoked.mock.calls.length]).toEqual([0, 3]);
  });
});

// Each case builds a configuration of over 8 MiB to measure it.
describe("importConfigFile", { timeout: 20_000 }, () => {
  afterEach(async () => {
    await vi.advanceTimersByTimeAsync(30_000); // lets every toast go
    vi.useRealTimers();
  });

  it.each([
    ["nested too deeply", "Configuration not imported · nested too deeply to be saved (over 64 levels)"],
    ["too large", "Configuration not imported · too large to be saved (over 8 MiB)"],
  ])("refuses a configuration %s to be saved whole, saying why", async (reason, shown) => {
    vi.useFakeTimers();
    document.body.innerHTML = '<div id="toasts"></div>';
    const saveConfig = vi.fn();
    const store = createStore({ saveConfig });
    const before = JSON.stringify(store.cfg);
    const text = OVER_LIMIT_FILES.find(([problem]) => problem === reason)![1];
    await importConfigFile(store, new Blob([text]));
    expect(document.querySelector("#toasts .toast .toast-msg")?.textContent).toBe(shown);
    expect([JSON.stringify(store.cfg), store.canUndo(), saveConfig.mock.calls.length]).toEqual([before, false, 0]);
  });
});
