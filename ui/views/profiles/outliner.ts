// The outliner: the automatic switch and the five profiles, one of them selected.
import { t } from "../../i18n";
import { findControl, h, pill, toggleSwitch , type El } from "../../kit";
import { profilesBySlot, type Profile } from "../../model";
import { isActive, isDefault, shownProfile, type ProfilesContext } from "./context";
import { activeChip, appsPill, defaultChip, slotTile } from "./pieces";

const rowControl = (profile: Profile) => `prof-row:${profile.id}`;

/** Arrow keys, Home and End move the selection, and focus with it. */
function moveSelection(ctx: ProfilesContext, list: readonly Profile[], at: number, key: string): boolean {
  const to = { ArrowUp: at - 1, ArrowDown: at + 1, Home: 0, End: list.length - 1 }[key];
  const next = to === undefined ? undefined : list[to];
  if (!next) return to !== undefined;
  ctx.store.setUi({ selProfile: next.id });
  findControl(document, rowControl(next))?.focus();
  return true;
}

function profileRow(ctx: ProfilesContext, list: readonly Profile[], at: number, selected: boolean): El {
  const { store } = ctx;
  const profile = list[at]!;
  return h(
    "div",
    {
      class: "row prof-row",
      role: "option",
      "aria-selected": selected,
      tabIndex: selected ? 0 : -1,
      "data-control": rowControl(profile),
      on: {
        click: () => store.setUi({ selProfile: profile.id }),
        keydown: (e) => {
          if (moveSelection(ctx, list, at, e.key)) e.preventDefault();
        },
      },
    },
    slotTile(profile.slot),
    h("span", { class: "prof-row-name" }, profile.name),
    h(
      "span",
      { class: "prof-row-marks" },
      isActive(store, profile) && activeChip(),
      isDefault(store, profile) && defaultChip(),
      profile.apps.length > 0 && appsPill(profile.apps),
    ),
  );
}

export function profilesOutliner(ctx: ProfilesContext): El {
  const { store } = ctx;
  const list = profilesBySlot(store.cfg);
  const shown = shownProfile(store);
  return h(
    "div",
    { class: "prof-ol" },
    h(
      "div",
      { class: "prof-ol-head" },
      h("div", { class: "prof-ol-title" }, h("span", null, t("ws.profiles")), pill(list.length)),
      h(
        "div",
        { class: "prof-setting" },
        h(
          "div",
          { class: "prof-setting-text" },
          h("div", { class: "prof-setting-title" }, t("prof.auto")),
          h("div", { class: "prof-setting-desc" }, t("prof.auto.d")),
        ),
        toggleSwitch({
          checked: store.cfg.autoSwitch.enabled,
          label: t("prof.auto"),
          showLabel: false,
          control: "prof-auto",
          onChange: (enabled) => store.setAutoSwitch({ enabled }),
        }),
      ),
    ),
    h(
      "div",
      { class: "prof-list", role: "listbox", "aria-label": t("ws.profiles") },
      list.map((profile, at) => profileRow(ctx, list, at, profile.id === shown.id)),
    ),
  );
}
