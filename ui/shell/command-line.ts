// The page's side of the command line: the host's requests that need the
// configuration's owner call these, through the page, so that the checks, the
// normalisation and the saves are the window's own.
import { foldText } from "../kit/fold";
import type { Profile, Store } from "../model";
import type { Result } from "../shared/result";
import type { SyncEngine } from "../sync";
import { applyImportedConfig, configFileText, parseConfigText } from "../views/options/config-file";

export interface ProfileFacts {
  id: string;
  slot: number;
  name: string;
}

export interface StatusFacts {
  profile: ProfileFacts | null;
  autoSwitch: { enabled: boolean; program: string | null };
  deviceWrites: boolean;
  sync: { phase: string; queue: number };
}

export type ProfileQuery = { slot: number } | { name: string };

export interface CommandLineEntry {
  status(): StatusFacts;
  /** The profile in a slot, or named so (exactly, else ignoring case and accents). */
  findProfile(query: ProfileQuery): ProfileFacts | null;
  /** The active profile once the configuration holding it is saved. */
  savedActiveProfile(): Promise<ProfileFacts | null>;
  setAutoSwitch(enabled: boolean): Promise<void>;
  exportText(): string;
  /** Saves what the window holds; true when nothing is left to save or to write to the mouse, so the window may go. */
  settle(): Promise<boolean>;
  /** Imports a configuration file's text, saved; a bad one changes nothing and says why. */
  importText(text: string): Promise<Result<null>>;
}

declare global {
  interface Window {
    __quillsparkCli?: CommandLineEntry;
  }
}

const facts = (profile: Profile | undefined): ProfileFacts | null =>
  profile ? { id: profile.id, slot: profile.slot, name: profile.name } : null;

/** Waits for the configuration to be on disk; a failed save fails the request instead of passing for done. */
async function saved(store: Store): Promise<void> {
  await store.flush();
  if (store.saveError !== null) throw new Error(store.saveError);
}

export function commandLineEntry(store: Store, sync: SyncEngine): CommandLineEntry {
  const bySlot = (slot: number) => store.cfg.profiles.find((p) => p.slot === slot);
  const byName = (name: string) =>
    store.cfg.profiles.find((p) => p.name === name) ??
    store.cfg.profiles.find((p) => foldText(p.name) === foldText(name));
  const active = () => facts(store.profileById(store.cfg.activeProfileId));
  return {
    status: () => ({
      profile: active(),
      autoSwitch: { enabled: store.cfg.autoSwitch.enabled, program: sync.state.autoExe },
      deviceWrites: store.cfg.deviceWrites,
      sync: { phase: sync.state.phase, queue: sync.state.queue },
    }),
    findProfile: (query) => facts("slot" in query ? bySlot(query.slot) : byName(query.name)),
    async savedActiveProfile() {
      await saved(store);
      return active();
    },
    async setAutoSwitch(enabled) {
      store.setAutoSwitch({ enabled });
      await saved(store);
    },
    exportText: () => configFileText(store),
    async settle() {
      await store.flush();
      return store.saveError === null && !sync.busy;
    },
    async importText(text) {
      const read = parseConfigText(text);
      if (!read.ok) return read;
      applyImportedConfig(store, read.value);
      await saved(store);
      return { ok: true, value: null };
    },
  };
}

/** Offers the entry to the host, once the window follows the host's events. */
export function offerCommandLineEntry(doc: Document, store: Store, sync: SyncEngine): void {
  const view = doc.defaultView;
  if (view) view.__quillsparkCli = commandLineEntry(store, sync);
}
