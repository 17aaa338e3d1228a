// Putting a program on a profile's list: from the field or from the running programs.
import { normalizeAppName, type Store } from "../../model";
import { profileOfApp } from "../../sync";

export interface Added {
  app: string;
  /** The name of the profile the program was taken from, or null when it was on no list. */
  from: string | null;
}

/**
 * Adds the program as one undoable change; null when there is nothing to do (a blank
 * name, or one this profile lists already).
 */
export function addAppTo(store: Store, profileId: string, typed: string): Added | null {
  const app = normalizeAppName(typed);
  if (app === "") return null;
  const holder = profileOfApp(store.cfg, app);
  if (holder === profileId) return null;
  const from = holder === null ? null : (store.profileById(holder)?.name ?? null);
  return store.addApp(profileId, app) ? { app, from } : null;
}
