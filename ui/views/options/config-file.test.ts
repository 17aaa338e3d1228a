import { describe, expect, it } from "vitest";
import { CONFIG_FILE_MAX_BYTES, readConfigFile } from "./config-file";

describe("readConfigFile", () => {
  it.each([
    ["a file over the size limit", new Blob([new Uint8Array(CONFIG_FILE_MAX_BYTES + 1)]), "file too large"],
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
