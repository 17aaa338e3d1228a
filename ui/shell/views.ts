// The views plugged into the window: each workspace's builders, and the Options dialog
// with the update popover.
import { assignView } from "../views/assign";
import { macrosView } from "../views/macros";
import { optionsView } from "../views/options";
import { profilesView } from "../views/profiles";
import { testerView } from "../views/tester";
import type { Plugs } from "./view";

export const PLUGS: Plugs = {
  views: {
    assign: assignView,
    macros: macrosView(),
    profiles: profilesView,
    tester: testerView,
  },
  options: optionsView,
};
