// The profile's name as an editable title: leaving it renames, Enter commits, Escape reverts.
import { t } from "../../i18n";
import { h, liveElement, rebuilding } from "../../kit";
import type { Profile, Store } from "../../model";

export function nameField(store: Store, profile: Profile): HTMLInputElement {
  // On leaving rather than on change: a render while typing rebuilds the field with the
  // typed draft, and the new field would see no change of its own.
  const commit = () => {
    if (rebuilding()) return;
    const name = field.value.trim();
    if (name !== "" && name !== profile.name) store.renameProfile(profile.id, name);
    else field.value = profile.name;
  };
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
      blur: commit,
      keydown: (e) => {
        if (e.key === "Enter") commit();
        else if (e.key === "Escape") field.value = profile.name;
        else return;
        e.preventDefault();
        // The commit's render may have put focus on a rebuilt field.
        liveElement(field)?.blur();
      },
    },
  });
  return field;
}
