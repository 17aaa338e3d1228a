import { describe, expect, it } from "vitest";
import { defaultConfig, type Config } from "../../model";
import { activeReason, reasonText } from "./reason";

/** Profile 1 is the default, profile 2 lists game.exe. */
function config(active: number, enabled: boolean): Config {
  const cfg = defaultConfig();
  cfg.profiles[1]!.apps = ["game.exe"];
  cfg.activeProfileId = cfg.profiles[active - 1]!.id;
  cfg.autoSwitch = { enabled, defaultProfileId: cfg.profiles[0]!.id };
  return cfg;
}

describe("the reason for the active profile", () => {
  it.each([
    ["a program holds its profile", 2, true, "game.exe", "game.exe is running"],
    ["the program comes first, even with the switch off", 2, false, "game.exe", "game.exe is running"],
    ["the default with the switch on and no program", 1, true, null, "no listed game running"],
    ["the default with the switch off", 1, false, null, "chosen by hand"],
    ["another profile with the switch on", 3, true, null, "chosen by hand"],
    ["a profile picked by hand while the program runs", 3, true, "game.exe", "chosen by hand"],
    ["the default picked by hand while the program runs", 1, true, "game.exe", "chosen by hand"],
    ["the default picked by hand while the program runs, the switch off", 1, false, "game.exe", "chosen by hand"],
  ] as const)("%s", (_, active, enabled, autoExe, text) => {
    expect(reasonText(activeReason(config(active, enabled), autoExe))).toBe(text);
  });
});
