// The profile's name as an editable title: a change renames, Enter commits, Escape reverts.
import { t } from "../../i18n";
import { h, rebuilding } from "../../kit";
import type { Profile, Store } from "../../model";

export function nameField(store: Store, profile: Profile): HTMLInputElement {
  const field: HTMLInputElement = h("input", {
    type: "text",
    class: "prof-name",
    value: profile.name,
    spellcheck: false,
    autocomplete: "off",
    "aria-label": t("profile.name"),
    // Keeps what is being typed across renders; per profile, so it never lands on another one.
    "data-keep": `prof-name:${profile.id}`,
    "data-draft": true,
    on: {
      change: () => {
        if (rebuilding()) return;
        const name = field.value.trim();
        if (name !== "" && name !== profile.name) store.renameProfile(profile.id, name);
        else field.value = profile.name;
      },
      keydown: (e) => {
        if (e.key === "Enter") field.blur();
        else if (e.key === "Escape") {
          field.value = profile.name;
          field.blur();
        } else return;
        e.preventDefault();
      },
    },
  });
  return field;
}
