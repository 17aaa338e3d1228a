import type { Action, ButtonId, MacroStep } from "../formats";

// The user's whole setup, as stored in config.json.

export interface ButtonBinding {
  primary: Action;
  shift: Action;
}

export type Bindings = Record<ButtonId, ButtonBinding>;

export interface Profile {
  id: string;
  name: string;
  /** Onboard profile 1 to 5; the profile index on the wire is slot − 1. */
  slot: number;
  bindings: Bindings;
  /** Normalised program file names that select this profile. */
  apps: string[];
}

/**
 * How a macro plays. A stored mode this version does not know is kept as it is and
 * played like `once`.
 */
export type MacroMode = "once" | "repeat" | "hold" | "toggle";

export interface Playback {
  mode: MacroMode;
  /** Passes for `repeat`, at least 1. */
  count: number;
  /** Pause between two passes, at least 0; unused by `once`. */
  gapMs: number;
}

export type RunOn = "device" | "engine";

export interface Macro {
  id: string;
  name: string;
  group: string;
  steps: MacroStep[];
  playback: Playback;
  runOn: RunOn;
}

export interface AutoSwitch {
  enabled: boolean;
  defaultProfileId: string;
}

export interface Config {
  schemaVersion: 1;
  activeProfileId: string;
  profiles: Profile[];
  macros: Macro[];
  autoSwitch: AutoSwitch;
  importedFromDevice: boolean;
  deviceWrites: boolean;
  startWithWindows: boolean;
}
