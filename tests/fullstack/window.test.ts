import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { Session, until } from "./harness";

let session: Session;
beforeEach(async () => {
  session = await Session.start();
});
afterEach(async () => {
  await session.stop();
});

describe("main window and single instance", () => {
  it("starts hidden with --hidden, yet the UI boots", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    expect((await app.window()).visible).toBe(false);
  });

  it("shows a borderless 1380 × 860 window otherwise", async () => {
    const app = session.launch();
    await app.ready();
    await until(async () => (await app.window()).visible, 10_000, "the window to map");
    expect(await app.window()).toMatchObject({ visible: true, decorated: false, width: 1380, height: 860 });
  });

  it.each([
    ["", [], true],
    ["--hidden", ["--hidden"], true],
    ["without a session bus", [], false],
  ])("a second launch %s brings the first window forward and exits 0", async (_, args, bus) => {
    // Without a bus both launches still find each other.
    const env = bus ? {} : { DBUS_SESSION_BUS_ADDRESS: `unix:path=${session.path("no-bus")}` };
    const first = session.launch(["--hidden"], env);
    await first.ready();
    const second = session.launch(args, env);
    expect(await second.exited).toBe(0);
    await until(async () => (await first.window()).visible, 10_000, "the first window to show");
    expect(session.mainWindows()).toBe(1);
  });

  it("hides on a close request and keeps running", async () => {
    const app = session.launch();
    await app.ready();
    await until(async () => (await app.window()).visible, 10_000, "the window to map");
    await app.eval("window.__quillsparkHost.win('close')");
    await until(async () => !(await app.window()).visible, 10_000, "the window to hide");
    expect(app.proc.exitCode).toBeNull();
    // The page survived: the bridge still answers.
    await expect(app.eval("return await window.__quillsparkHost.invoke('nope').catch((e) => e)")).resolves.toBe(
      "command nope not found",
    );
  });
});

describe("embedded documents and bridge", () => {
  it("serves the UI from memory and refuses every other origin", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    expect(await app.eval("return location.href")).toBe("quillspark://app/index.html");
    expect(await app.eval("return window.isSecureContext")).toBe(true);
    await app.eval("location.href = 'https://example.com/'; await new Promise((r) => setTimeout(r, 300))");
    expect(await app.eval("return location.href")).toBe("quillspark://app/index.html");
    expect(await app.eval("return window.open('https://example.com/') === null")).toBe(true);
  });

  it("answers the main frame only", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    // A frame of the page's own origin, as any script of the page could make.
    const fromFrame = await app.eval<string>(`
      const frame = document.createElement("iframe");
      document.body.append(frame);
      const channel = frame.contentWindow.webkit?.messageHandlers?.quillspark;
      const answer = channel
        ? await channel.postMessage({ cmd: "get_autostart", args: {} }).then(() => "answered", () => "refused")
        : "no channel";
      frame.remove();
      return answer;
    `);
    expect(fromFrame).toBe("no channel");
    expect(await app.eval("return typeof window.webkit?.messageHandlers?.quillspark")).toBe("undefined");
    expect(await app.eval("return await window.__quillsparkHost.invoke('get_autostart')")).toBe(false);
  });

  it("refuses a message over the size or depth cap and keeps answering", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    const refusals = await app.eval<string[]>(`
      const host = window.__quillsparkHost;
      const refusal = (args) => host.invoke("save_state", args).then(() => "answered", (e) => String(e));
      let deep = [];
      for (let i = 0; i < 300; i++) deep = [deep];
      return [
        await refusal({ key: "big", value: "x".repeat(33 << 20) }),
        await refusal({ key: "deep", value: deep }),
      ];
    `);
    expect(refusals).toEqual(["message too large (over 32 MiB)", "message nested too deeply (over 256 levels)"]);
    expect(await app.eval("return await window.__quillsparkHost.invoke('get_autostart')")).toBe(false);
  });

  it("round-trips a command and its argument errors through the bridge", async () => {
    const app = session.launch(["--hidden"]);
    await app.ready();
    const result = await app.eval<string>(
      "return await window.__quillsparkHost.invoke('nope', { a: 1 }).then(() => 'resolved', (e) => typeof e + ':' + e)",
    );
    expect(result).toBe("string:command nope not found");
  });
});
