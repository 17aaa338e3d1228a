import { describe, expect, it } from "vitest";
import { isNewerVersion } from "./version";

describe("isNewerVersion", () => {
  it.each([
    ["0.1.10", "0.1.2", true],
    ["0.2", "0.1.2", true],
    ["0.1.2.5", "0.1.2", false],
    ["0.1.2", "0.1.2", false],
    ["0.1.1", "0.1.2", false],
    ["0.10.0", "0.9.9", true],
    ["3-beta", "2.9.9", true],
    ["3-beta", "3", false],
    ["1.0.0-rc1", "1.0.0", false],
    ["x.2.0", "0.1.9", true],
    ["v1.0.0", "0.1.2", false],
    ["", "0.0.0", false],
    ["1", "0.9.9", true],
  ])("%s against %s is newer: %s", (offered, current, newer) => {
    expect(isNewerVersion(offered, current)).toBe(newer);
  });
});
