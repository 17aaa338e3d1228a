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

/** What normalising dropped or replaced of what a stored configuration held, and how much. */
export type ConfigLossKind = "profiles" | "profilesOverSlots" | "macros" | "macrosWithoutId" | "stepsWithoutType" | "actionsUnread";
export interface ConfigLoss {
  kind: ConfigLossKind;
  n: number;
}

/** Told of each loss as it happens; the plain normalisation ignores them. */
type Note = (kind: ConfigLossKind, n: number) => void;
const ignore: Note = () => {};

const present = (value: unknown) => value !== undefined && value !== null;

const text = (value: unknown, fallback: string): string => (typeof value === "string" ? value : fallback);

function atLeast(value: unknown, min: number, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? Math.max(value, min) : fallback;
}

/** Steps are kept as stored (unknown kinds included) as long as they say what they are. */
function normalizeSteps(value: unknown, note: Note): MacroStep[] {
  if (!Array.isArray(value)) {
    if (present(value)) note("stepsWithoutType", 1);
    return [];
  }
  const steps = value.filter((step): step is Obj => isObject(step) && typeof step.t === "string");
  if (steps.length < value.length) note("stepsWithoutType", value.length - steps.length);
  return steps.map((step) => ({ ...step, id: text(step.id, newId("s")) }) as unknown as MacroStep);
}

function normalizeMacro(macro: Obj & { id: string }, note: Note): Macro {
  const playback = isObject(macro.playback) ? macro.playback : {};
  return {
    id: macro.id,
    name: text(macro.name, t("mac.untitled")),
    group: text(macro.group, DEFAULT_GROUP),
    steps: normalizeSteps(macro.steps, note),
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

function normalizeBindings(value: unknown, note: Note): Bindings {
  const bindings = factoryBindings();
  if (!isObject(value)) return bindings;
  let unread = Object.keys(value).filter((id) => !Object.hasOwn(bindings, id)).length;
  for (const { id } of BUTTONS) {
    const stored = value[id];
    if (!isObject(stored)) {
      if (present(stored)) unread++;
      continue;
    }
    for (const layer of ["primary", "shift"] as const) {
      if (isAction(stored[layer])) bindings[id][layer] = structuredClone(stored[layer]);
      else if (present(stored[layer])) unread++;
    }
  }
  if (unread > 0) note("actionsUnread", unread);
  return bindings;
}

export function normalizeApps(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const names = value.filter((name): name is string => typeof name === "string").map(normalizeAppName);
  return [...new Set(names.filter((name) => name !== ""))];
}

const isSlot = (value: unknown): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= PROFILE_SLOTS;

function normalizeProfile(value: unknown, position: number, slot: number, note: Note): Profile {
  const profile = isObject(value) ? value : {};
  return {
    id: text(profile.id, newId("p")),
    name: text(profile.name, profileName(position + 1)),
    slot,
    bindings: normalizeBindings(profile.bindings, note),
    apps: normalizeApps(profile.apps),
  };
}

/**
 * One onboard slot per profile: two profiles on one slot would overwrite each other on the
 * mouse at every sync. A valid slot is kept by its first holder; a missing, invalid or
 * taken one gets the first free slot. Profiles left without a free slot cannot exist on the
 * mouse and are dropped.
 */
function profilesOf(stored: unknown[], note: Note): Profile[] {
  const taken = new Set<number>();
  const kept = stored.map((value) => {
    const slot = isObject(value) && isSlot(value.slot) ? value.slot : null;
    if (slot === null || taken.has(slot)) return null;
    taken.add(slot);
    return slot;
  });
  const free = Array.from({ length: PROFILE_SLOTS }, (_, i) => i + 1).filter((slot) => !taken.has(slot));
  const profiles = stored.flatMap((value, position) => {
    const slot = kept[position] ?? free.shift();
    return slot === undefined ? [] : [normalizeProfile(value, position, slot, note)];
  });
  if (profiles.length < stored.length) note("profilesOverSlots", stored.length - profiles.length);
  return profiles;
}

/** The primary action of `left` is always the left click: the mouse must stay usable. */
export function lockLeftClick(cfg: Config): void {
  for (const profile of cfg.profiles) profile.bindings.left.primary = { kind: "fn", id: "mouse.left" };
}

function normalizeWith(raw: unknown, note: Note): Config {
  const cfg = defaultConfig();
  if (!isObject(raw)) return cfg;
  const storedMacros = Array.isArray(raw.macros);
  if (Array.isArray(raw.macros)) {
    const macros = raw.macros.filter((m): m is Obj & { id: string } => isObject(m) && typeof m.id === "string");
    if (macros.length < raw.macros.length) note("macrosWithoutId", raw.macros.length - macros.length);
    cfg.macros = macros.map((m) => normalizeMacro(m, note));
  } else if (present(raw.macros)) {
    note("macros", 1);
  }
  if (!Array.isArray(raw.profiles) && present(raw.profiles)) note("profiles", 1);
  if (Array.isArray(raw.profiles) && raw.profiles.length > 0) {
    cfg.profiles = profilesOf(raw.profiles, note);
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

export function normalizeConfig(raw: unknown): Config {
  return normalizeWith(raw, ignore);
}

/** The configuration, with what normalising it dropped or replaced, kind by kind. */
export function normalizeStored(raw: unknown): { cfg: Config; losses: ConfigLoss[] } {
  const counts = new Map<ConfigLossKind, number>();
  const cfg = normalizeWith(raw, (kind, n) => counts.set(kind, (counts.get(kind) ?? 0) + n));
  return { cfg, losses: [...counts].map(([kind, n]) => ({ kind, n })) };
}

/**
 * A configuration file chosen for import must at least hold a list of profiles, and once
 * normalised be one the host can save and read back.
 */
export function configFromFile(raw: unknown): Result<Config> {
  return isObject(raw) && Array.isArray(raw.profiles) ? withinConfigLimits(normalizeConfig(raw)) : err("no profiles list");
}
