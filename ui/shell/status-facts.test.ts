import { afterEach, describe, expect, it } from "vitest";
import { setLang } from "../i18n";
import { initialState, type SyncState } from "../sync";
import { batteryFacts } from "./battery";
import { syncPill } from "./sync-pill";

afterEach(() => setLang("en"));

const state = (patch: Partial<SyncState>): SyncState => ({ ...initialState(), ...patch });

describe("sync pill", () => {
  it.each<[string, Partial<SyncState>, string, string]>([
    ["offline", { phase: "offline", looking: false }, "lost", "Mouse not found"],
    ["no status yet", { phase: "offline" }, "sync", "Looking for the mouse…"],
    ["reading a table", { phase: "reading", job: { kind: "read", profile: 2 } }, "sync", "Reading the mouse… P3"],
    ["reading without a job", { phase: "reading" }, "sync", "Reading the mouse…"],
    ["idle", { phase: "idle" }, "ok", "Mouse up to date"],
    ["pending", { phase: "pending" }, "sync", "Changes pending…"],
    ["one queued write", { phase: "writing", job: { kind: "table", profile: 0 }, done: 2, total: 5, queue: 1 }, "sync", "Writing buttons P1 · 40%"],
    ["three queued writes", { phase: "writing", job: { kind: "macro", profile: 1, key: 15 }, done: 1, total: 42, queue: 3 }, "sync", "Writing macro P2·15 · 2% · 3 left"],
    ["a macro without its key, nothing to send yet", { phase: "writing", job: { kind: "macro", profile: 4 }, queue: 2 }, "sync", "Writing macro P5·0 · 0% · 2 left"],
    ["blocked", { phase: "blocked" }, "warn", "Read the mouse first"],
    ["an error without text", { phase: "error" }, "lost", "Mouse error"],
    ["writes off", { phase: "readonly", queue: 4 }, "idle", "Mouse writes off · 4 change(s) not written"],
  ])("%s", (_, patch, dot, text) => {
    expect(syncPill(state(patch))).toEqual({ dot, text, title: undefined });
  });

  it("cuts an error of 200 characters at 90 and keeps the whole text in the tooltip", () => {
    const error = "e".repeat(89) + "é" + "x".repeat(110);
    expect(syncPill(state({ phase: "error", error }))).toEqual({
      dot: "lost",
      text: "Mouse error · " + "e".repeat(89) + "é",
      title: error,
    });
  });

  it("never cuts inside a character made of two code units", () => {
    const error = "a".repeat(89) + "🖱" + "b".repeat(20);
    expect(syncPill(state({ phase: "error", error })).text).toBe("Mouse error · " + "a".repeat(89) + "🖱");
  });

  it("speaks the UI language", () => {
    setLang("fr");
    expect(syncPill(state({ phase: "idle" })).text).not.toBe("Mouse up to date");
  });
});

describe("battery", () => {
  it.each([
    ["15 % through the dongle is low", { connected: true, via: "dongle", battery: 15 }, { level: 15, wired: false, low: true }],
    ["16 % through the dongle is not", { connected: true, via: "dongle", battery: 16 }, { level: 16, wired: false, low: false }],
    ["by cable never is", { connected: true, via: "wired", battery: 5 }, { level: 5, wired: true, low: false }],
    ["a byte over 100 shows as 100 %", { connected: true, via: "dongle", battery: 153 }, { level: 100, wired: false, low: false }],
    ["an unknown level shows nothing", { connected: true, via: "dongle", battery: null }, null],
    ["an absent mouse shows nothing", { connected: false, via: "dongle", battery: 50 }, null],
  ] as const)("%s", (_, device, expected) => {
    expect(batteryFacts(device)).toEqual(expected);
  });
});
