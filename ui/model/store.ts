import { errorText } from "../shared/error-text";
import { notifyAll } from "../shared/listeners";
import { pageTimers, type Timers } from "../shared/timers";
import type { Action, ButtonId, Layer } from "../formats";
import { defaultConfig } from "./defaults";
import { lockLeftClick, normalizeConfig, normalizeStored, type ConfigLoss } from "./normalize";
import { createOperations, firstMacroId, type MutateOptions, type StoreOperations } from "./operations";
import { createSaveScheduler } from "./save-scheduler";
import { restoreSnapshot, takeSnapshot, type Snapshot } from "./snapshot";
import { holdsEasyShift } from "./slot-rules";
import type { ButtonBinding, Config, Macro, Profile } from "./types";
import { startUi, type UiState } from "./ui-state";
import { createUndoHistory, type UndoToken } from "./undo-history";
import { macroUses, type MacroUse } from "./uses";

export interface StoreDeps {
  /** Writes the configuration (the access layer's saveConfig). */
  saveConfig(cfg: Config): Promise<void> | void;
  /** Told when a save failed; the next change tries again. */
  onSaveError?(error: string): void;
  now?(): number;
  timers?: Timers;
}

export type Listener = () => void;

export interface Store extends StoreOperations {
  readonly cfg: Config;
  readonly ui: UiState;
  /** Time of the last completed save, 0 before the first. */
  readonly lastSaved: number;
  /** Why the last save failed, null once one succeeds (or before any failed). */
  readonly saveError: string | null;
  /** Grows with every change of the configuration (quiet ones, undo and redo included). */
  readonly revision: number;

  subscribe(listener: Listener): () => void;
  onDeviceChange(listener: Listener): () => void;
  /** `quiet`: nothing is drawn for it (what it holds is on screen already, like a draft being typed). */
  setUi(patch: Partial<UiState>, options?: { quiet?: boolean }): void;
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
  /** The change undo would take back now (each undo point has its own token), null when none. */
  newestUndo(): UndoToken | null;

  mutate(change: (cfg: Config) => Config | void, options?: MutateOptions): void;
  checkpoint(): void;
  undo(): boolean;
  redo(): boolean;
  /** Takes the configuration read at start-up (anything; normalised here); returns what that dropped or replaced. */
  load(raw: unknown): ConfigLoss[];
  /** Saves now when a save is waiting (after the one writing, if any); resolves when none is left. */
  flush(): Promise<void>;
}

export function createStore({ saveConfig, onSaveError, now = Date.now, timers = pageTimers }: StoreDeps): Store {
  let cfg = defaultConfig();
  let ui = startUi();
  let lastSaved = 0;
  let saveError: string | null = null;
  let revision = 0;
  const history = createUndoHistory<Snapshot>();
  // The snapshot taken last: the next one shares its unchanged pieces.
  let lastSnapshot: Snapshot | null = null;
  const snapshot = (): Snapshot => (lastSnapshot = takeSnapshot(cfg, lastSnapshot));
  const listeners = new Set<Listener>();
  const deviceListeners = new Set<Listener>();

  const select = (patch: Partial<UiState>) => {
    ui = { ...ui, ...patch };
  };
  const profileById = (id: string) => cfg.profiles.find((p) => p.id === id);
  const profile = () => profileById(cfg.activeProfileId) ?? cfg.profiles[0]!;
  const macro = (id: string) => cfg.macros.find((m) => m.id === id);

  const saver = createSaveScheduler(async () => {
    try {
      await saveConfig(structuredClone(cfg));
    } catch (error) {
      saveError = errorText(error);
      onSaveError?.(saveError);
      return;
    }
    saveError = null;
    lastSaved = now();
    notifyAll(listeners);
  }, timers);

  function commit(quiet: boolean, device: boolean): void {
    revision++;
    if (!quiet) notifyAll(listeners);
    saver.schedule();
    if (device) notifyAll(deviceListeners);
  }

  const checkpoint = () => history.record(snapshot());

  function mutate(change: (cfg: Config) => Config | void, options: MutateOptions = {}): void {
    if (options.checkpoint !== false) checkpoint();
    cfg = change(cfg) ?? cfg;
    lockLeftClick(cfg);
    commit(options.quiet === true, options.device !== false);
  }

  /** Puts back a snapshot of the history, keeping the selections that still exist. */
  function travel(to: Snapshot | undefined): boolean {
    if (to === undefined) return false;
    cfg = normalizeConfig(restoreSnapshot(to));
    select({
      selMacro: ui.selMacro !== null && macro(ui.selMacro) ? ui.selMacro : firstMacroId(cfg),
      selProfile: ui.selProfile !== null && profileById(ui.selProfile) ? ui.selProfile : cfg.activeProfileId,
    });
    commit(false, true);
    return true;
  }

  const core = {
    get cfg() {
      return cfg;
    },
    get ui() {
      return ui;
    },
    mutate,
    select,
    profile,
    profileById,
    macro,
  };

  return {
    ...createOperations(core),
    get cfg() {
      return cfg;
    },
    get ui() {
      return ui;
    },
    get lastSaved() {
      return lastSaved;
    },
    get saveError() {
      return saveError;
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
    setUi(patch, options) {
      select(patch);
      if (!options?.quiet) notifyAll(listeners);
    },
    refresh: () => notifyAll(listeners),

    profile,
    profileById,
    binding: (button) => profile().bindings[button],
    action: (button, layer) => profile().bindings[button][layer],
    macro,
    hasEasyShift: (p = profile()) => Object.values(p.bindings).some(holdsEasyShift),
    macroUses: (id) => macroUses(cfg, id),
    canUndo: history.canUndo,
    canRedo: history.canRedo,
    newestUndo: history.newest,

    mutate,
    checkpoint,
    undo: () => travel(history.undo(snapshot())),
    redo: () => travel(history.redo(snapshot())),
    load(raw) {
      const loaded = normalizeStored(raw);
      cfg = loaded.cfg;
      revision++;
      history.clear();
      select({ selMacro: firstMacroId(cfg), selProfile: cfg.activeProfileId });
      notifyAll(listeners);
      return loaded.losses;
    },
    flush: saver.flush,
  };
}
