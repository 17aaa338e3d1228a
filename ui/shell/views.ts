// The views plugged into the window: each workspace's builders, and the Options dialog
// with the update popover. A workspace module replaces its placeholder here.
import { assignView } from "../views/assign";
import { optionsView } from "../views/options";
import { profilesView } from "../views/profiles";
import { testerView } from "../views/tester";
import { placeholderView } from "./placeholder";
import type { Plugs } from "./view";

export const PLUGS: Plugs = {
  views: {
    assign: assignView,
    macros: placeholderView("macros"),
    profiles: profilesView,
    tester: testerView,
  },
  options: optionsView,
};
