// The Used by card: every button and layer that plays the macro, each with a way to it.
import { lang, t } from "../../i18n";
import { button, card, h, icon, memo, type El } from "../../kit";
import type { Macro, MacroUse, Store } from "../../model";
import type { MacroActivity } from "./activity";

/** Shows the use in Assignment, on its profile, layer and button. */
function showUse(store: Store, activity: MacroActivity, use: MacroUse): void {
  activity.stop();
  if (store.cfg.activeProfileId !== use.profileId) store.setActiveProfile(use.profileId);
  store.setUi({ ws: "assign", layer: use.layer, selBtn: use.button });
}

type ShownUse = MacroUse & { profile: string };

export function usedByCard(store: Store, activity: MacroActivity, macro: Macro): El {
  const uses: ShownUse[] = store.macroUses(macro.id).map((use) => ({ ...use, profile: store.profileById(use.profileId)?.name ?? "" }));
  // Drawn again only when the uses or the names of their profiles changed, not at each edit of the steps.
  return memo([macro, JSON.stringify(uses), lang()], () => usesCard(store, activity, uses));
}

function usesCard(store: Store, activity: MacroActivity, uses: readonly ShownUse[]): El {
  return card({
    id: "mac-used-by",
    title: t("insp.usedBy"),
    summary: uses.length > 0 ? String(uses.length) : "—",
    body:
      uses.length === 0
        ? h("p", { class: "mac-desc" }, t("insp.unused"))
        : h(
            "div",
            { class: "mac-uses" },
            uses.map((use) => {
              const [label, layer, profile] = [t(`btn.${use.button}`), t(`layer.${use.layer}.short`), use.profile];
              return h(
                "div",
                { class: "mac-use" },
                icon(use.layer === "shift" ? "layers" : "mouse", 12),
                // A long profile name is cut: whole in the tooltip.
                h(
                  "span",
                  { class: "mac-use-text", title: `${label} ${layer} · ${profile}` },
                  h("span", null, label),
                  " ",
                  h("span", { class: "mac-use-layer" }, layer),
                  h("span", { class: "muted" }, " · " + profile),
                ),
                button({
                  label: t("insp.goto"),
                  size: "xs",
                  control: `mac-use:${use.profileId}:${use.button}:${use.layer}`,
                  onClick: () => showUse(store, activity, use),
                }),
              );
            }),
          ),
  });
}
