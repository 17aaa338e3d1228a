// The profile's name as an editable title: Enter or leaving it renames, Escape reverts.
import { t } from "../../i18n";
import { textEntry, type El } from "../../kit";
import type { Profile, Store } from "../../model";

export const nameField = (store: Store, profile: Profile): El =>
  textEntry({
    class: "prof-name",
    control: `prof-name:${profile.id}`,
    draft: `prof-name:${profile.id}`,
    label: t("profile.name"),
    value: profile.name,
    applyOnLeave: true,
    apply: (name) => {
      if (name !== "" && name !== profile.name) store.renameProfile(profile.id, name);
    },
  });
