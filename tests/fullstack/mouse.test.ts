import { readFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { FAST_MOUSE, Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

// The emulated mouse behind the real bridge, its pacing scaled down a hundredfold.
function launchWith(env: NodeJS.ProcessEnv) {
  return session.launch(["--hidden"], { ...FAST_MOUSE, ...env });
}

describe("the emulated mouse through the bridge", () => {
  it("answers device commands and keeps its memory in the state file", async () => {
    const state = session.path("mouse.json");
    const app = launchWith({ QUILLSPARK_SIM_LINKS: "dongle", QUILLSPARK_SIM_BATTERY: "57", QUILLSPARK_SIM_STATE: state });
    await app.ready();
    const invoke = (cmd: string, args: object = {}) =>
      app.eval(`return await window.__quillsparkHost.invoke(${JSON.stringify(cmd)}, ${JSON.stringify(args)}).then(
        (value) => ({ value }), (error) => ({ error }))`);

    expect(await invoke("device_status")).toEqual({
      value: { connected: true, simulated: false, name: "KONE XP Air", via: "dongle", battery: 57 },
    });
    const table = (await invoke("read_button_table", { profile: 1 })) as { value: number[] };
    expect(table.value).toHaveLength(125);
    expect(table.value.slice(0, 3)).toEqual([7, 125, 1]);
    expect(await invoke("write_button_table", { profile: 1, bytes: table.value })).toEqual({
      error: "device writes are disabled (Options)",
    });
    expect(await invoke("set_active_profile", { profile: 2 })).toEqual({ value: null });
    expect(JSON.parse(readFileSync(state, "utf8")).active).toBe(2);
  });

  it("reports the status unasked, every 30 s (scaled)", async () => {
    const app = launchWith({ QUILLSPARK_SIM_LINKS: "none" });
    await app.ready();
    await app.eval(`window.__statusEvents = []; window.__quillsparkHost.listen("device-status", (p) => window.__statusEvents.push(p));`);
    const events = await until(
      async () => ((await app.eval("return window.__statusEvents")) as unknown[]).length > 0 && app.eval("return window.__statusEvents"),
      10_000,
      "a device-status event",
    );
    expect((events as unknown[])[0]).toEqual({ connected: false });
  });
});
