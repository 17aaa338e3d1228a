export const profiles = {
  "prof.apps.d": "While one of these programs runs, in the foreground OR in the background, the mouse uses this profile. When it quits: back to the default profile.",
  "prof.moved": "{exe} moved from “{from}”",
  "prof.stage.d": "A listed game that runs selects its profile (most recently started wins). No game: the default profile. The check runs every 2 s, also when Quillspark sits in the tray.",
  "prof.off": "Auto-switch is off: the profile only changes by hand.",
};
