// @vitest-environment happy-dom
import { beforeAll, describe, expect, it, vi } from "vitest";
import { REQUEST } from "./relay-events";
import type { HostBridge } from "./types";

const posted: unknown[] = [];
let answer: (message: { cmd?: string }) => Promise<unknown>;

beforeAll(async () => {
  (window as unknown as { webkit: unknown }).webkit = {
    messageHandlers: {
      quillspark: {
        postMessage(message: { cmd?: string }) {
          posted.push(message);
          return answer(message);
        },
      },
    },
  };
  // One script world here: the relay and the page's glue share it.
  await import("./relay");
  await import("./glue");
});

const host = () => (window as unknown as { __quillsparkHost: HostBridge }).__quillsparkHost;
const emit = (name: string, payload: unknown) =>
  (window as unknown as { __quillsparkEmit: (n: string, p: unknown) => void }).__quillsparkEmit(name, payload);

describe("bridge glue and relay", () => {
  it("sends the command with its arguments and resolves with the reply", async () => {
    answer = async () => [1, 2, 3];
    await expect(host().invoke("read_button_table", { profile: 2 })).resolves.toEqual([1, 2, 3]);
    expect(posted.at(-1)).toEqual({ cmd: "read_button_table", args: { profile: 2 } });
  });

  it.each([
    ["an Error", new Error("KONE XP Air not found")],
    ["a plain text", "KONE XP Air not found"],
  ])("rejects with the host's error text unchanged when the host answers %s", async (_, error) => {
    answer = () => Promise.reject(error);
    await expect(host().invoke("device_status")).rejects.toBe("KONE XP Air not found");
  });

  it("delivers events to listeners until they unlisten", () => {
    const seen = vi.fn();
    const unlisten = host().listen("hid-progress", seen);
    emit("hid-progress", { done: 1, total: 5 });
    emit("device-status", { connected: false });
    unlisten();
    emit("hid-progress", { done: 2, total: 5 });
    expect(seen.mock.calls).toEqual([[{ done: 1, total: 5 }]]);
  });

  it("keeps delivering when one listener throws", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const seen = vi.fn();
    host().listen("tray-auto", () => {
      throw new Error("boom");
    });
    host().listen("tray-auto", seen);
    emit("tray-auto", {});
    expect(seen).toHaveBeenCalledWith({});
    error.mockRestore();
  });

  it("passes on window actions, and nothing the relay cannot read", () => {
    answer = async () => null;
    const before = posted.length;
    host().win("minimize");
    const stray = new CustomEvent(REQUEST, { cancelable: true, detail: { id: 1, message: { cmd: "quit" } } });
    expect(window.dispatchEvent(stray)).toBe(true);
    expect(posted.slice(before)).toEqual([{ win: "minimize" }]);
  });

  it("gives the page the side buttons the window passes on", () => {
    const seen: number[] = [];
    window.addEventListener("mouseup", (e) => seen.push(e.button));
    const pass = (window as unknown as { __quillsparkSideButton: (...a: [boolean, number, number, number, number]) => void })
      .__quillsparkSideButton;
    pass(false, 4, 0, 0, 1);
    expect(seen).toEqual([4]);
  });

  it("is frozen, so the page cannot swap the channel", () => {
    expect(Object.isFrozen(host())).toBe(true);
  });
});
