// Adds a program to a profile and says where it went, with an Undo.
import { t } from "../../i18n";
import { toastWithUndo } from "../undo";
import { addAppTo } from "./add-app";
import type { ProfilesContext } from "./context";

/** False when nothing was added (a blank name, or one the profile lists already). */
export function addAndTell(ctx: ProfilesContext, profileId: string, typed: string): boolean {
  const { store } = ctx;
  const added = addAppTo(store, profileId, typed);
  const to = store.profileById(profileId);
  if (!added || !to) return false;
  const message = added.from === null ? `${added.app} → ${to.name}` : t("prof.moved", { exe: added.app, from: added.from });
  toastWithUndo(store, message, { icon: "app" });
  return true;
}
