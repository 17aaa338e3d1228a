// The views plugged into the window: each workspace's builders, and the Options dialog
// with the update popover. The start-up hands them to the shell.
import { assignView } from "./assign";
import { macrosView } from "./macros";
import { optionsView } from "./options";
import type { Plugs } from "./plug";
import { profilesView } from "./profiles";
import { testerView } from "./tester";

export type { Banner, InspectorContent, OptionsView, Plugs, WorkspaceView } from "./plug";
export type { ShellContext } from "./shell-context";

export const PLUGS: Plugs = {
  views: {
    assign: assignView,
    macros: macrosView(),
    profiles: profilesView,
    tester: testerView,
  },
  options: optionsView,
};
