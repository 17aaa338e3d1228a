// The inspector: the selected macro's name, group, playback, memory footprint, where it
// runs and which buttons use it, with Duplicate and Delete.
import { lang, t } from "../../i18n";
import { button, emptyState, h, icon, memo, textEntry, type El } from "../../kit";
import { DEFAULT_GROUP, newId, type Macro, type Store } from "../../model";
import { toastWithUndo } from "../undo";
import type { ShellContext } from "../shell-context";
import type { InspectorContent } from "../plug";
import type { MacroActivity } from "./activity";
import { memoryCard } from "./memory-card";
import { playbackCard } from "./playback-card";
import { runsOnCard } from "./runs-on-card";
import { usedByCard } from "./used-by-card";

const GROUPS_LIST_ID = "mac-groups";

function head(store: Store, macro: Macro): El {
  const name = textEntry({
    class: "mac-name",
    control: "mac-name",
    draft: `mac-name:${macro.id}`,
    label: t("mac.name"),
    value: macro.name,
    applyOnLeave: true,
    apply: (text) => {
      if (text !== "" && text !== macro.name) store.updateMacro(macro.id, { name: text });
    },
  });
  return h(
    "div",
    { class: "mac-insp-head" },
    h("span", { class: "mac-insp-tile" }, icon("macro", 16)),
    h("div", { class: "mac-insp-titles" }, h("div", { class: "mac-insp-kind" }, t("mac.props")), name),
  );
}

/** Drawn again only when the group or the list of groups changed, not at each edit of the steps. */
function groupRow(store: Store, macro: Macro): El {
  const groups = [...new Set(store.cfg.macros.map((m) => m.group))];
  return memo([macro, macro.group, groups.join("\n"), lang()], () => groupField(store, macro, groups));
}

function groupField(store: Store, macro: Macro, groups: readonly string[]): El {
  const field = textEntry({
    class: "field mac-group-input",
    control: "mac-group",
    draft: `mac-group:${macro.id}`,
    label: t("mac.group"),
    value: macro.group,
    list: GROUPS_LIST_ID,
    applyOnLeave: true,
    apply: (text) => {
      const group = text === "" ? DEFAULT_GROUP : text;
      if (group !== macro.group) store.updateMacro(macro.id, { group });
    },
  });
  return h(
    "div",
    { class: "mac-group-row" },
    h("span", { class: "mac-field-label" }, t("mac.group")),
    h("label", { class: "mac-group-field" }, icon("layers", 12), field),
    h("datalist", { id: GROUPS_LIST_ID }, groups.map((g) => h("option", { value: g, key: g }))),
  );
}

function duplicate(store: Store, macro: Macro): void {
  const copy = structuredClone(macro);
  store.addMacro({
    ...copy,
    id: newId("m"),
    name: t("mac.copy", { name: macro.name }),
    steps: copy.steps.map((step) => ({ ...step, id: newId("s") })),
  });
}

function remove(store: Store, activity: MacroActivity, macro: Macro): void {
  activity.stop();
  const used = store.macroUses(macro.id).length;
  store.deleteMacro(macro.id);
  const deleted = t("mac.deleted", { name: macro.name });
  toastWithUndo(store, used > 0 ? `${deleted} · ${t("mac.deleteUsed", { n: used })}` : deleted, {
    tone: used > 0 ? "warn" : undefined,
    icon: "trash",
  });
}

export function macrosInspector(ctx: ShellContext, activity: MacroActivity): InspectorContent {
  const { store } = ctx;
  const macro = store.ui.selMacro === null ? undefined : store.macro(store.ui.selMacro);
  if (!macro) return { body: emptyState({ icon: "macro", title: t("mac.none.t"), text: t("mac.none.d") }) };
  return {
    subject: macro.id,
    head: head(store, macro),
    body: h(
      "div",
      { class: "mac-insp" },
      groupRow(store, macro),
      playbackCard(store, macro),
      memoryCard(macro),
      runsOnCard(store, macro),
      usedByCard(store, activity, macro),
      memo([macro, lang()], () =>
        h(
          "div",
          { class: "mac-insp-foot" },
          button({ label: t("mac.duplicate"), icon: "copy", control: "mac-duplicate", onClick: () => duplicate(store, macro) }),
          button({ label: t("mac.danger"), icon: "trash", variant: "danger", control: "mac-delete", onClick: () => remove(store, activity, macro) }),
        ),
      ),
    ),
  };
}
