// What the Profiles workspace uses of the window's context.
import type { Access } from "../../access";
import type { Profile, Store } from "../../model";
import type { SyncState } from "../../sync";

export interface ProfilesContext {
  readonly store: Store;
  readonly sync: { readonly state: Pick<SyncState, "autoExe"> };
  readonly access: Pick<Access, "runningProcesses">;
}

/** The profile the inspector shows: the selected one, else the active one. */
export const shownProfile = (store: Store): Profile => store.profileById(store.ui.selProfile ?? "") ?? store.profile();

export const isDefault = (store: Store, profile: Profile): boolean => store.cfg.autoSwitch.defaultProfileId === profile.id;

export const isActive = (store: Store, profile: Profile): boolean => store.cfg.activeProfileId === profile.id;
