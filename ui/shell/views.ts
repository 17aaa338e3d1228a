// The views plugged into the window: each workspace's builders, and the Options dialog.
// A workspace module replaces its placeholder here; Options is null until it exists,
// which leaves the Options button disabled and the update pill without its popover.
import { placeholderView } from "./placeholder";
import type { Plugs } from "./view";

export const PLUGS: Plugs = {
  views: {
    assign: placeholderView("assign"),
    macros: placeholderView("macros"),
    profiles: placeholderView("profiles"),
    tester: placeholderView("tester"),
  },
  options: null,
};
