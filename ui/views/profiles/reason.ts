// Why the active profile is the active one, as the stage tells it.
import { t } from "../../i18n";
import type { Config } from "../../model";
import { profileOfApp } from "../../sync";

export type Reason = { kind: "app"; exe: string } | { kind: "default" } | { kind: "manual" };

/**
 * A running program explains the active profile only while that profile is the one
 * listing it: a profile picked by hand afterwards is not the program's doing, and while
 * a listed program runs the default profile was not chosen for want of one either.
 */
export function activeReason(cfg: Config, autoExe: string | null): Reason {
  if (autoExe) return profileOfApp(cfg, autoExe) === cfg.activeProfileId ? { kind: "app", exe: autoExe } : { kind: "manual" };
  if (cfg.autoSwitch.enabled && cfg.activeProfileId === cfg.autoSwitch.defaultProfileId) return { kind: "default" };
  return { kind: "manual" };
}

export function reasonText(reason: Reason): string {
  switch (reason.kind) {
    case "app":
      return t("prof.reason.app", { exe: reason.exe });
    case "default":
      return t("prof.reason.default");
    case "manual":
      return t("prof.reason.manual");
  }
}
