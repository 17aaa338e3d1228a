// The inspector: the shown profile's name, what can be done with it, and its programs.
import { t } from "../../i18n";
import { button, chip, findControl, h } from "../../kit";
import type { InspectorContent } from "../plug";
import { appsCard } from "./apps-card";
import { isActive, isDefault, shownProfile, type ProfilesContext } from "./context";
import { nameField } from "./name-field";
import { activeChip, defaultChip, slotTile } from "./pieces";

/** A button that just disabled itself hands focus to "Edit buttons", always enabled. */
const focusEdit = () => findControl(document, "prof-edit")?.focus();

export function profilesInspector(ctx: ProfilesContext): InspectorContent {
  const { store } = ctx;
  const profile = shownProfile(store);
  const active = isActive(store, profile);
  const byDefault = isDefault(store, profile);
  const head = h(
    "div",
    { class: "prof-head" },
    slotTile(profile.slot, "lg"),
    h(
      "div",
      { class: "prof-head-main" },
      h("div", { class: "prof-kicker" }, t("ctx.profile")),
      nameField(store, profile),
      h(
        "div",
        { class: "prof-head-chips" },
        chip({ text: t("profile.slot", { n: profile.slot }), tone: "mono" }),
        active && activeChip(),
        byDefault && defaultChip(),
      ),
    ),
  );
  const actions = h(
    "div",
    { class: "prof-actions" },
    button({
      label: t("prof.activate"),
      icon: "check",
      size: "xs",
      control: "prof-activate",
      disabled: active,
      onClick: () => {
        store.setActiveProfile(profile.id);
        focusEdit();
      },
    }),
    button({
      label: t("prof.edit"),
      icon: "mouse",
      size: "xs",
      control: "prof-edit",
      onClick: () => {
        store.setActiveProfile(profile.id);
        store.setUi({ ws: "assign" });
      },
    }),
    button({
      label: t("prof.makeDefault"),
      icon: "profile",
      size: "xs",
      control: "prof-default",
      disabled: byDefault,
      onClick: () => {
        store.setAutoSwitch({ defaultProfileId: profile.id });
        focusEdit();
      },
    }),
  );
  return { head, body: h("div", { class: "prof-insp" }, actions, appsCard(ctx, profile)) };
}
