import { isObject } from "../shared/is-object";
import { err, type Result } from "../shared/result";
import { BUTTONS, type Action, type MacroStep } from "../formats";
import { t } from "../i18n";
import { normalizeAppName } from "./apps";
import { DEFAULT_GROUP, defaultConfig, defaultProfiles, factoryBindings, PROFILE_SLOTS, profileName } from "./defaults";
import { withinConfigLimits } from "./config-limits";
import { newId } from "./ids";
import type { Bindings, Config, Macro, MacroMode, Profile } from "./types";

// Turns whatever was stored (or imported, or snapshotted for undo) into a configuration
// every part of the program can rely on. Nothing here throws.

type Obj = Record<string, unknown>;

const text = (value: unknown, fallback: string): string => (typeof value === "string" ? value : fallback);

function atLeast(value: unknown, min: number, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? Math.max(value, min) : fallback;
}

/** Steps are kept as stored (unknown kinds included) as long as they say what they are. */
function normalizeSteps(value: unknown): MacroStep[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((step): step is Obj => isObject(step) && typeof step.t === "string")
    .map((step) => ({ ...step, id: text(step.id, newId("s")) }) as unknown as MacroStep);
}

function normalizeMacro(macro: Obj & { id: string }): Macro {
  const playback = isObject(macro.playback) ? macro.playback : {};
  return {
    id: macro.id,
    name: text(macro.name, t("mac.untitled")),
    group: text(macro.group, DEFAULT_GROUP),
    steps: normalizeSteps(macro.steps),
    playback: {
      mode: ("mode" in playback ? playback.mode : "once") as MacroMode,
      count: atLeast(playback.count, 1, 1),
      gapMs: atLeast(playback.gapMs, 0, 0),
    },
    runOn: macro.runOn === "engine" ? "engine" : "device",
  };
}

function isAction(value: unknown): value is Action {
  return isObject(value) && typeof value.kind === "string";
}

function normalizeBindings(value: unknown): Bindings {
  const bindings = factoryBindings();
  if (!isObject(value)) return bindings;
  for (const { id } of BUTTONS) {
    const stored = value[id];
    if (!isObject(stored)) continue;
    if (isAction(stored.primary)) bindings[id].primary = structuredClone(stored.primary);
    if (isAction(stored.shift)) bindings[id].shift = structuredClone(stored.shift);
  }
  return bindings;
}

export function normalizeApps(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const names = value.filter((name): name is string => typeof name === "string").map(normalizeAppName);
  return [...new Set(names.filter((name) => name !== ""))];
}

const isSlot = (value: unknown): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= PROFILE_SLOTS;

function normalizeProfile(value: unknown, position: number, slot: number): Profile {
  const profile = isObject(value) ? value : {};
  return {
    id: text(profile.id, newId("p")),
    name: text(profile.name, profileName(position + 1)),
    slot,
    bindings: normalizeBindings(profile.bindings),
    apps: normalizeApps(profile.apps),
  };
}

/**
 * One onboard slot per profile: two profiles on one slot would overwrite each other on the
 * mouse at every sync. A valid slot is kept by its first holder; a missing, invalid or
 * taken one gets the first free slot. Profiles left without a free slot cannot exist on the
 * mouse and are dropped.
 */
function profilesOf(stored: unknown[]): Profile[] {
  const taken = new Set<number>();
  const kept = stored.map((value) => {
    const slot = isObject(value) && isSlot(value.slot) ? value.slot : null;
    if (slot === null || taken.has(slot)) return null;
    taken.add(slot);
    return slot;
  });
  const free = Array.from({ length: PROFILE_SLOTS }, (_, i) => i + 1).filter((slot) => !taken.has(slot));
  return stored.flatMap((value, position) => {
    const slot = kept[position] ?? free.shift();
    return slot === undefined ? [] : [normalizeProfile(value, position, slot)];
  });
}

/** The primary action of `left` is always the left click: the mouse must stay usable. */
export function lockLeftClick(cfg: Config): void {
  for (const profile of cfg.profiles) profile.bindings.left.primary = { kind: "fn", id: "mouse.left" };
}

export function normalizeConfig(raw: unknown): Config {
  const cfg = defaultConfig();
  if (!isObject(raw)) return cfg;
  const storedMacros = Array.isArray(raw.macros);
  if (Array.isArray(raw.macros)) {
    cfg.macros = raw.macros
      .filter((m): m is Obj & { id: string } => isObject(m) && typeof m.id === "string")
      .map(normalizeMacro);
  }
  if (Array.isArray(raw.profiles) && raw.profiles.length > 0) {
    cfg.profiles = profilesOf(raw.profiles);
  } else if (storedMacros) {
    // The default profiles would otherwise point at a default macro the library no longer has.
    cfg.profiles = defaultProfiles(null);
  }
  lockLeftClick(cfg);
  const first = cfg.profiles[0]!.id;
  const known = (id: unknown): id is string => cfg.profiles.some((p) => p.id === id);
  const autoSwitch = isObject(raw.autoSwitch) ? raw.autoSwitch : {};
  cfg.activeProfileId = known(raw.activeProfileId) ? raw.activeProfileId : first;
  cfg.autoSwitch = {
    enabled: autoSwitch.enabled !== false,
    defaultProfileId: known(autoSwitch.defaultProfileId) ? autoSwitch.defaultProfileId : first,
  };
  cfg.importedFromDevice = raw.importedFromDevice === true;
  cfg.deviceWrites = raw.deviceWrites === true;
  cfg.startWithWindows = raw.startWithWindows !== false;
  return cfg;
}

/**
 * A configuration file chosen for import must at least hold a list of profiles, and once
 * normalised be one the host can save and read back.
 */
export function configFromFile(raw: unknown): Result<Config> {
  return isObject(raw) && Array.isArray(raw.profiles) ? withinConfigLimits(normalizeConfig(raw)) : err("no profiles list");
}
