import type { WindowAction } from "../bridge/types";

export type LinkVia = "wired" | "dongle";

/** The mouse as the host (or the simulated mouse) reports it. */
export interface DeviceStatus {
  connected: boolean;
  simulated: boolean;
  name: string;
  via: LinkVia | null;
  /** Percent; null when unknown. */
  battery: number | null;
  /** Profile index 0 to 4; only the simulated mouse reports it. */
  activeProfile?: number;
}

export interface RunningProcess {
  exe: string;
  /** A later start gives a larger number. */
  startedAt: number;
}

/** What the update host offers, with the running version. */
export interface UpdateOffer {
  version: string;
  /** The package for this build, from the reply's `msi` member. */
  packageUrl: string;
  notes: string;
  released: string;
  current: string;
}

/** Told after each acknowledged block of a write. */
export type Progress = (done: number, total: number) => void;

export type Unlisten = () => void;

/** A profile the automatic switch made active, and the program it followed. */
export interface AutoSwitchChoice {
  profileId: string;
  exe: string | null;
}

/** The button tables the resident kept from earlier pages, under its link epoch. */
export interface KeptTables {
  /** Raised whenever the mouse may have changed outside this program; null when unknown. */
  epoch: number | null;
  /** The five tables by profile index, read under `epoch`; null when the mouse must be read. */
  tables: Uint8Array[] | null;
}

/** Every way the UI reaches the host, or stands in for it without one. */
export interface Access {
  /** A host is present; false in the browser preview with the simulated mouse. */
  readonly hasHost: boolean;
  /** The stored configuration, or null when there is none. */
  loadConfig(): Promise<unknown>;
  saveConfig(cfg: unknown): Promise<void>;
  /** Keeps the stored configuration as it is under a name of its own, before a save replaces it: that name, or null when none is stored. */
  keepConfigAside(): Promise<string | null>;
  /** The state record under `key`, or null. */
  loadState(key: string): Promise<unknown>;
  saveState(key: string, value: unknown): Promise<void>;
  deviceStatus(): Promise<DeviceStatus>;
  readButtonTable(profile: number): Promise<Uint8Array>;
  /** What may be taken instead of reading the five tables; never rejects. */
  keptTables(): Promise<KeptTables>;
  /** Null for an empty slot. */
  readMacroSlot(profile: number, key: number): Promise<Uint8Array | null>;
  writeButtonTable(profile: number, bytes: ArrayLike<number>, progress?: Progress): Promise<void>;
  writeMacroSlot(profile: number, key: number, bytes: ArrayLike<number>, progress?: Progress): Promise<void>;
  setActiveProfile(profile: number): Promise<void>;
  runningProcesses(): Promise<RunningProcess[]>;
  swarmRunning(): Promise<boolean>;
  /** The automatic switch's choice the host made while no window ran, while it still holds; null otherwise. */
  autoSwitchState(): Promise<AutoSwitchChoice | null>;
  setUiLang(lang: string): Promise<void>;
  setAutostart(enabled: boolean): Promise<void>;
  listen(event: string, handler: (payload: unknown) => void): Unlisten;
  checkUpdate(): Promise<UpdateOffer>;
  installUpdate(url: string): Promise<void>;
  openUrl(url: string): Promise<void>;
  win(action: WindowAction): void;
}
