import { factoryAction, isButtonId, type Action, type ButtonId, type Layer } from "../formats";
import { normalizeAppName } from "./apps";
import { applyImport, type DeviceImportOptions } from "./apply-import";
import { factoryBindings } from "./defaults";
import { hasLockedSlot, isLockedSlot } from "./slot-rules";
import type { AutoSwitch, Bindings, Config, Macro, Profile } from "./types";
import type { UiState } from "./ui-state";
import { LAYERS, macroInUse, playsMacro } from "./uses";

export interface MutateOptions {
  /** Push an undo point first (default true). */
  checkpoint?: boolean;
  /** Skip the immediate notification of the views (default false). */
  quiet?: boolean;
  /** The change touches what the mouse holds (default true). */
  device?: boolean;
}

/** A partial macro to merge, or a function editing the macro in place. */
export type MacroChange = Partial<Omit<Macro, "id">> | ((macro: Macro) => void);

/** The user's edits; each is one change of the configuration, false when refused. */
export interface StoreOperations {
  setAction(button: ButtonId, layer: Layer, action: Action): boolean;
  resetButton(button: ButtonId, layer: Layer): boolean;
  swapLayers(button: ButtonId): boolean;
  setActiveProfile(id: string): boolean;
  renameProfile(id: string, name: string): boolean;
  resetProfile(id: string): boolean;
  copyProfileTo(id: string, slot: number): boolean;
  addApp(profileId: string, name: string): boolean;
  removeApp(profileId: string, name: string): boolean;
  setDeviceWrites(on: boolean): void;
  setStartAtLogin(on: boolean): void;
  /** An imported configuration in place of this one, keeping this machine's own settings; one undoable change. */
  replaceConfig(next: Config): void;
  setAutoSwitch(patch: Partial<AutoSwitch>): void;
  addMacro(macro: Macro): void;
  /** Adds the macro, selects it and gives it to the slot, in one undo step; refuses the locked slot. */
  addMacroToSlot(macro: Macro, button: ButtonId, layer: Layer): boolean;
  addMacros(macros: readonly Macro[]): void;
  updateMacro(id: string, change: MacroChange, options?: Pick<MutateOptions, "checkpoint" | "quiet">): boolean;
  deleteMacro(id: string): boolean;
  applyDeviceImport(
    bindings: readonly Bindings[], macros: readonly Macro[], activeIndex: number | undefined,
    options?: DeviceImportOptions,
  ): void;
}

/** What the operations need of the store: its state, its one way to change, and its readers. */
export interface StoreCore {
  readonly cfg: Config;
  readonly ui: UiState;
  mutate(change: (cfg: Config) => Config | void, options?: MutateOptions): void;
  /** Changes the selection without telling anyone: the change it goes with does. */
  select(patch: Partial<UiState>): void;
  profile(): Profile;
  profileById(id: string): Profile | undefined;
  macro(id: string): Macro | undefined;
}

export const firstMacroId = (cfg: Config) => cfg.macros[0]?.id ?? null;

export function createOperations(store: StoreCore): StoreOperations {
  const { mutate, select, profile, profileById, macro } = store;
  const refused = (button: ButtonId, layer: Layer) => !isButtonId(button) || isLockedSlot(button, layer);

  function setAction(button: ButtonId, layer: Layer, action: Action): boolean {
    if (refused(button, layer)) return false;
    mutate(() => {
      profile().bindings[button][layer] = structuredClone(action);
    });
    return true;
  }

  /** Runs the change on a profile that exists; false when it does not. */
  function withProfile(id: string, change: (p: Profile) => void, options?: MutateOptions): boolean {
    if (!profileById(id)) return false;
    mutate(() => change(profileById(id)!), options);
    return true;
  }

  return {
    setAction,
    resetButton: (button, layer) => isButtonId(button) && setAction(button, layer, factoryAction(button, layer)),
    swapLayers(button) {
      if (!isButtonId(button) || hasLockedSlot(button)) return false;
      mutate(() => {
        const b = profile().bindings[button];
        [b.primary, b.shift] = [b.shift, b.primary];
      });
      return true;
    },
    setActiveProfile(id) {
      if (id === store.cfg.activeProfileId || !profileById(id)) return false;
      mutate((c) => void (c.activeProfileId = id), { checkpoint: false });
      return true;
    },
    renameProfile: (id, name) => withProfile(id, (p) => void (p.name = name), { device: false }),
    resetProfile: (id) => withProfile(id, (p) => void (p.bindings = factoryBindings())),
    copyProfileTo(id, slot) {
      const source = profileById(id);
      const target = store.cfg.profiles.find((p) => p.slot === slot);
      if (!source || !target || source === target) return false;
      mutate(() => {
        target.bindings = structuredClone(source.bindings);
        target.name = source.name;
      });
      return true;
    },
    addApp(profileId, name) {
      const app = normalizeAppName(name);
      if (app === "") return false;
      return withProfile(profileId, (p) => {
        for (const other of store.cfg.profiles) other.apps = other.apps.filter((a) => a !== app);
        p.apps.push(app);
      }, { device: false });
    },
    removeApp(profileId, name) {
      const app = normalizeAppName(name);
      if (!profileById(profileId)?.apps.includes(app)) return false;
      return withProfile(profileId, (p) => void (p.apps = p.apps.filter((a) => a !== app)), { device: false });
    },
    setDeviceWrites: (on) => mutate((c) => void (c.deviceWrites = on)),
    setStartAtLogin: (on) => mutate((c) => void (c.startWithWindows = on), { device: false }),
    replaceConfig(next) {
      mutate((c) => {
        // This machine's own settings are not a file's to change: a shared file must not
        // turn writing to the mouse (or the start with the session) on here.
        const replaced = {
          ...structuredClone(next),
          importedFromDevice: c.importedFromDevice,
          deviceWrites: c.deviceWrites,
          startWithWindows: c.startWithWindows,
        };
        select({ selMacro: firstMacroId(replaced), selProfile: replaced.activeProfileId, selBtn: null });
        return replaced;
      });
    },
    setAutoSwitch: (patch) => mutate((c) => void (c.autoSwitch = { ...c.autoSwitch, ...patch }), { device: false }),
    addMacro(m) {
      mutate((c) => {
        c.macros.push(structuredClone(m));
        select({ selMacro: m.id });
      }, { device: false });
    },
    addMacroToSlot(m, button, layer) {
      if (refused(button, layer)) return false;
      mutate((c) => {
        c.macros.push(structuredClone(m));
        profile().bindings[button][layer] = { kind: "macro", macroId: m.id };
        select({ selMacro: m.id });
      });
      return true;
    },
    addMacros: (list) => mutate((c) => void c.macros.push(...structuredClone(list)), { device: false }),
    updateMacro(id, change, options = {}) {
      if (!macro(id)) return false;
      mutate(() => {
        const m = macro(id)!;
        if (typeof change === "function") change(m);
        else Object.assign(m, structuredClone(change));
      }, { ...options, device: macroInUse(store.cfg, id) });
      return true;
    },
    deleteMacro(id) {
      if (!macro(id)) return false;
      mutate((c) => {
        c.macros = c.macros.filter((m) => m.id !== id);
        for (const binding of c.profiles.flatMap((p) => Object.values(p.bindings))) {
          for (const layer of LAYERS) if (playsMacro(binding[layer], id)) binding[layer] = { kind: "fn", id: "disable" };
        }
        if (store.ui.selMacro === id) select({ selMacro: firstMacroId(c) });
      });
      return true;
    },
    applyDeviceImport(bindings, macros, activeIndex, options) {
      mutate((c) => {
        applyImport(c, bindings, macros, activeIndex, options);
        select({ selMacro: firstMacroId(c) });
      }, { device: false });
    },
  };
}
