// "Running apps…": the programs running now, offered for the profile.
import { t } from "../../i18n";
import { liveElement, openMenu, type MenuItem } from "../../kit";
import { shownProfile, type ProfilesContext } from "./context";
import { runningAppChoices } from "./running-apps";
import { addAndTell } from "./tell-added";

export async function openRunningMenu(ctx: ProfilesContext, profileId: string, anchor: HTMLElement): Promise<void> {
  let processes;
  try {
    processes = await ctx.access.runningProcesses();
  } catch (error) {
    // Nothing to offer: the menu stays closed.
    console.error("running_processes", error);
    return;
  }
  // The window may have moved on while the host answered.
  const profile = shownProfile(ctx.store);
  const at = liveElement(anchor);
  if (profile.id !== profileId || !at) return;
  const names = runningAppChoices(processes, profile.apps);
  const items: MenuItem[] =
    names.length === 0
      ? [{ label: t("prof.noRunning"), disabled: true, run: () => {} }]
      : names.map((name) => ({ label: name, icon: "app", run: () => void addAndTell(ctx, profileId, name) }));
  openMenu(at, items, { label: t("prof.running").replace(/…$/, "") });
}
