import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { UpdateOffer } from "../access/types";
import { CHECK_INTERVAL_MS, Updater, type UpdateAccess } from "./updater";

function info(version: string): UpdateOffer {
  return {
    version,
    packageUrl: `https://quillspark.dervel.com/quillspark_${version}_amd64.deb`,
    notes: "",
    released: "",
    current: "0.1.2",
  };
}

// A host whose next answer the test sets: an update document or a failure text.
class FakeAccess implements UpdateAccess {
  hasHost = true;
  next: UpdateOffer | string = info("0.1.2");
  checks = 0;
  installed: string[] = [];
  installFailure: unknown = null;

  checkUpdate(): Promise<UpdateOffer> {
    this.checks++;
    const answer = this.next;
    return typeof answer === "string" ? Promise.reject(answer) : Promise.resolve(answer);
  }

  installUpdate(url: string): Promise<void> {
    this.installed.push(url);
    return this.installFailure === null ? Promise.resolve() : Promise.reject(this.installFailure);
  }
}

let access: FakeAccess;
let updater: Updater;
let changes: number;

beforeEach(() => {
  access = new FakeAccess();
  updater = new Updater(access);
  changes = 0;
  updater.subscribe(() => changes++);
});

describe("checking", () => {
  it("answers no update with 0.1.2 and never asks when there is no host", async () => {
    access.hasHost = false;
    expect(await updater.checkNow()).toEqual({ kind: "none", current: "0.1.2" });
    expect(access.checks).toBe(0);
  });

  it("offers a newer version and tells the listeners", async () => {
    access.next = info("0.2.0");
    expect(await updater.check(false)).toEqual({ kind: "update", update: info("0.2.0") });
    expect(updater.offered).toEqual(info("0.2.0"));
    expect(changes).toBe(1);
  });

  it("still answers, and tells the other listeners, when one listener throws", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    updater.subscribe(() => {
      throw new Error("broken view");
    });
    let after = 0;
    updater.subscribe(() => after++);
    access.next = info("0.2.0");
    expect(await updater.check(false)).toEqual({ kind: "update", update: info("0.2.0") });
    expect(after).toBe(1);
    expect(error).toHaveBeenCalledOnce();
    error.mockRestore();
  });

  it("clears the offer when the host has nothing newer", async () => {
    access.next = info("0.2.0");
    await updater.check(false);
    access.next = info("0.1.2");
    expect(await updater.check(false)).toEqual({ kind: "none", current: "0.1.2" });
    expect(updater.offered).toBeNull();
    expect(changes).toBe(2);
  });

  it("keeps the offer through a failure and answers its text", async () => {
    access.next = info("0.2.0");
    await updater.check(false);
    access.next = "manifest: Could not resolve host: quillspark.dervel.com";
    expect(await updater.check(false)).toEqual({
      kind: "error",
      error: "manifest: Could not resolve host: quillspark.dervel.com",
    });
    expect(updater.offered).toEqual(info("0.2.0"));
    expect(changes).toBe(1);
  });
});

describe("postponing", () => {
  beforeEach(async () => {
    access.next = info("0.2.0");
    await updater.check(false);
    updater.postpone();
  });

  it("clears the offer and remembers the version", () => {
    expect(updater.offered).toBeNull();
    expect(updater.postponed).toBe("0.2.0");
    expect(changes).toBe(2);
  });

  it("skips the postponed version in background checks only", async () => {
    expect(await updater.check(false)).toEqual({ kind: "none", current: "0.1.2" });
    expect(updater.offered).toBeNull();
    expect(await updater.checkNow()).toEqual({ kind: "update", update: info("0.2.0") });
    expect(updater.offered).toEqual(info("0.2.0"));
  });

  it("offers a version newer than the postponed one", async () => {
    access.next = info("0.2.1");
    expect(await updater.check(false)).toEqual({ kind: "update", update: info("0.2.1") });
  });
});

describe("schedule", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    updater.stop();
    vi.useRealTimers();
  });

  it("checks at start and then every hour until stopped", async () => {
    updater.start();
    expect(access.checks).toBe(1);
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS - 1);
    expect(access.checks).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(access.checks).toBe(2);
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS);
    expect(access.checks).toBe(3);
    updater.stop();
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 2);
    expect(access.checks).toBe(3);
  });

  it("schedules nothing without a host", () => {
    access.hasHost = false;
    updater.start();
    expect(vi.getTimerCount()).toBe(0);
    expect(access.checks).toBe(0);
  });
});

describe("installing", () => {
  it("hands the package URL to the host", async () => {
    expect(await updater.install(info("0.2.0"))).toEqual({ ok: true, value: undefined });
    expect(access.installed).toEqual(["https://quillspark.dervel.com/quillspark_0.2.0_amd64.deb"]);
  });

  it.each([
    ["update cancelled (elevation declined)", "update cancelled (elevation declined)"],
    [new Error("download is not signed by the publisher"), "download is not signed by the publisher"],
  ])("returns the failure text to show (%s)", async (failure, text) => {
    access.installFailure = failure;
    expect(await updater.install(info("0.2.0"))).toEqual({ ok: false, error: text });
  });
});
