import { errorText } from "../shared/error-text";
import { notifyAll } from "../shared/listeners";
import { factoryAction, isButtonId, type Action, type ButtonId, type Layer } from "../formats";
import { normalizeAppName } from "./apps";
import { defaultConfig, factoryBindings } from "./defaults";
import { applyImport, type DeviceImportOptions } from "./apply-import";
import { lockLeftClick, normalizeConfig } from "./normalize";
import type { AutoSwitch, Bindings, ButtonBinding, Config, Macro, Profile } from "./types";
import { hasLockedSlot, holdsEasyShift, isLockedSlot } from "./slot-rules";
import { startUi, type UiState } from "./ui-state";
import { LAYERS, macroInUse, macroUses, playsMacro, type MacroUse } from "./uses";

export const UNDO_LIMIT = 200;
export const SAVE_DELAY_MS = 250;

export interface StoreDeps {
  /** Writes the configuration (the access layer's saveConfig). */
  saveConfig(cfg: Config): Promise<void> | void;
  /** Told when a save failed; the next change tries again. */
  onSaveError?(error: string): void;
  now?(): number;
}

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

export type Listener = () => void;

export interface Store {
  readonly cfg: Config;
  readonly ui: UiState;
  /** Time of the last completed save, 0 before the first. */
  readonly lastSaved: number;
  /** Grows with every change of the configuration (quiet ones, undo and redo included). */
  readonly revision: number;

  subscribe(listener: Listener): () => void;
  onDeviceChange(listener: Listener): () => void;
  setUi(patch: Partial<UiState>): void;
  refresh(): void;

  profile(): Profile;
  profileById(id: string): Profile | undefined;
  binding(button: ButtonId): ButtonBinding;
  action(button: ButtonId, layer: Layer): Action;
  macro(id: string): Macro | undefined;
  hasEasyShift(profile?: Profile): boolean;
  macroUses(id: string): MacroUse[];
  canUndo(): boolean;
  canRedo(): boolean;

  mutate(change: (cfg: Config) => Config | void, options?: MutateOptions): void;
  checkpoint(): void;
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
  setStartWithWindows(on: boolean): void;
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
  undo(): boolean;
  redo(): boolean;
  /** Takes the configuration read at start-up (anything; normalised here). */
  load(raw: unknown): void;
  /** Saves at once when a save is waiting; resolves when none is left. */
  flush(): Promise<void>;
}

export function createStore(deps: StoreDeps): Store {
  const now = deps.now ?? Date.now;
  let cfg = defaultConfig();
  let ui = startUi();
  let lastSaved = 0;
  let revision = 0;
  let saveTimer: ReturnType<typeof setTimeout> | undefined;
  const undoStack: string[] = [];
  const redoStack: string[] = [];
  const listeners = new Set<Listener>();
  const deviceListeners = new Set<Listener>();

  const select = (patch: Partial<UiState>) => {
    ui = { ...ui, ...patch };
  };
  const firstMacroId = () => cfg.macros[0]?.id ?? null;
  const profileById = (id: string) => cfg.profiles.find((p) => p.id === id);
  const profile = () => profileById(cfg.activeProfileId) ?? cfg.profiles[0]!;
  const macro = (id: string) => cfg.macros.find((m) => m.id === id);
  const refused = (button: ButtonId, layer: Layer) => !isButtonId(button) || isLockedSlot(button, layer);

  let saving: Promise<void> = Promise.resolve();

  function save(): Promise<void> {
    saveTimer = undefined;
    saving = write();
    return saving;
  }

  async function write(): Promise<void> {
    try {
      await deps.saveConfig(structuredClone(cfg));
    } catch (error) {
      deps.onSaveError?.(errorText(error));
      return;
    }
    lastSaved = now();
    notifyAll(listeners);
  }

  function commit(quiet: boolean, device: boolean): void {
    revision++;
    if (!quiet) notifyAll(listeners);
    clearTimeout(saveTimer);
    saveTimer = setTimeout(() => void save(), SAVE_DELAY_MS);
    if (device) notifyAll(deviceListeners);
  }

  function checkpoint(): void {
    undoStack.push(JSON.stringify(cfg));
    if (undoStack.length > UNDO_LIMIT) undoStack.shift();
    redoStack.length = 0;
  }

  function mutate(change: (cfg: Config) => Config | void, options: MutateOptions = {}): void {
    if (options.checkpoint !== false) checkpoint();
    cfg = change(cfg) ?? cfg;
    lockLeftClick(cfg);
    commit(options.quiet === true, options.device !== false);
  }

  function travel(from: string[], to: string[]): boolean {
    const snapshot = from.pop();
    if (snapshot === undefined) return false;
    to.push(JSON.stringify(cfg));
    cfg = normalizeConfig(JSON.parse(snapshot));
    select({
      selMacro: ui.selMacro !== null && macro(ui.selMacro) ? ui.selMacro : firstMacroId(),
      selProfile: ui.selProfile !== null && profileById(ui.selProfile) ? ui.selProfile : cfg.activeProfileId,
    });
    commit(false, true);
    return true;
  }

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
    get cfg() {
      return cfg;
    },
    get ui() {
      return ui;
    },
    get lastSaved() {
      return lastSaved;
    },
    get revision() {
      return revision;
    },

    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    onDeviceChange(listener) {
      deviceListeners.add(listener);
      return () => void deviceListeners.delete(listener);
    },
    setUi(patch) {
      select(patch);
      notifyAll(listeners);
    },
    refresh: () => notifyAll(listeners),

    profile,
    profileById,
    binding: (button) => profile().bindings[button],
    action: (button, layer) => profile().bindings[button][layer],
    macro,
    hasEasyShift: (p = profile()) => Object.values(p.bindings).some(holdsEasyShift),
    macroUses: (id) => macroUses(cfg, id),
    canUndo: () => undoStack.length > 0,
    canRedo: () => redoStack.length > 0,

    mutate,
    checkpoint,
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
      if (id === cfg.activeProfileId || !profileById(id)) return false;
      mutate((c) => void (c.activeProfileId = id), { checkpoint: false });
      return true;
    },
    renameProfile: (id, name) => withProfile(id, (p) => void (p.name = name), { device: false }),
    resetProfile: (id) => withProfile(id, (p) => void (p.bindings = factoryBindings())),
    copyProfileTo(id, slot) {
      const source = profileById(id);
      const target = cfg.profiles.find((p) => p.slot === slot);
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
        for (const other of cfg.profiles) other.apps = other.apps.filter((a) => a !== app);
        p.apps.push(app);
      }, { device: false });
    },
    removeApp(profileId, name) {
      const app = normalizeAppName(name);
      if (!profileById(profileId)?.apps.includes(app)) return false;
      return withProfile(profileId, (p) => void (p.apps = p.apps.filter((a) => a !== app)), { device: false });
    },
    setDeviceWrites: (on) => mutate((c) => void (c.deviceWrites = on)),
    setStartWithWindows: (on) => mutate((c) => void (c.startWithWindows = on), { device: false }),
    flush() {
      if (saveTimer === undefined) return saving;
      clearTimeout(saveTimer);
      return save();
    },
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
        select({ selMacro: replaced.macros[0]?.id ?? null, selProfile: replaced.activeProfileId, selBtn: null });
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
      }, { ...options, device: macroInUse(cfg, id) });
      return true;
    },
    deleteMacro(id) {
      if (!macro(id)) return false;
      mutate((c) => {
        c.macros = c.macros.filter((m) => m.id !== id);
        for (const binding of c.profiles.flatMap((p) => Object.values(p.bindings))) {
          for (const layer of LAYERS) if (playsMacro(binding[layer], id)) binding[layer] = { kind: "fn", id: "disable" };
        }
        if (ui.selMacro === id) select({ selMacro: firstMacroId() });
      });
      return true;
    },
    applyDeviceImport(bindings, macros, activeIndex, options) {
      mutate((c) => {
        applyImport(c, bindings, macros, activeIndex, options);
        select({ selMacro: firstMacroId() });
      }, { device: false });
    },
    undo: () => travel(undoStack, redoStack),
    redo: () => travel(redoStack, undoStack),
    load(raw) {
      cfg = normalizeConfig(raw);
      revision++;
      undoStack.length = 0;
      redoStack.length = 0;
      select({ selMacro: firstMacroId(), selProfile: cfg.activeProfileId });
      notifyAll(listeners);
    },
  };
}
