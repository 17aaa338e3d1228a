// The stage: which profile is active and why, then the rule of every profile.
import { t } from "../../i18n";
import { h, keyCap, statusDot , type El } from "../../kit";
import { profilesBySlot, type Profile } from "../../model";
import { isActive, isDefault, type ProfilesContext } from "./context";
import { activeChip, defaultChip, slotTile } from "./pieces";
import { activeReason, reasonText } from "./reason";

const programCap = (app: string): El => keyCap(app, app);

function ruleRow(ctx: ProfilesContext, profile: Profile): El {
  const { store } = ctx;
  const active = isActive(store, profile);
  const byDefault = isDefault(store, profile);
  const apps =
    profile.apps.length > 0
      ? h("div", { class: "prof-rule-apps" }, profile.apps.map(programCap))
      : h("div", { class: "prof-rule-none" }, t(byDefault ? "prof.isDefault.d" : "prof.noApps"));
  return h(
    "div",
    { class: ["prof-rule", active && "active"], role: "listitem", "aria-current": active ? "true" : undefined },
    slotTile(profile.slot),
    h(
      "div",
      { class: "prof-rule-main" },
      h("div", { class: "prof-rule-name" }, h("span", { class: "prof-rule-title" }, profile.name), byDefault && defaultChip()),
      apps,
    ),
    active && activeChip(),
  );
}

export function profilesStage(ctx: ProfilesContext): El {
  const { store } = ctx;
  const active = store.profile();
  const on = store.cfg.autoSwitch.enabled;
  return h(
    "div",
    { class: "prof-stage" },
    h(
      "div",
      { class: "prof-sheet" },
      h(
        "section",
        { class: "prof-now" },
        h("h2", { class: "prof-now-title" }, t("prof.stage.t")),
        h(
          "div",
          { class: "prof-now-line" },
          statusDot("ok"),
          h("b", null, active.name),
          h("span", { class: "prof-reason" }, "· " + reasonText(activeReason(store.cfg, ctx.sync.state.autoExe))),
        ),
        h("p", { class: "prof-now-desc" }, t(on ? "prof.stage.d" : "prof.off")),
      ),
      h(
        "div",
        { class: "prof-rules", role: "list", "aria-label": t("prof.stage.t") },
        profilesBySlot(store.cfg).map((profile) => ruleRow(ctx, profile)),
      ),
    ),
  );
}
