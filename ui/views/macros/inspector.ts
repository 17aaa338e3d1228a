// The inspector: the selected macro's name, group, playback, memory footprint, where it
// runs and which buttons use it, with Duplicate and Delete.
import { t } from "../../i18n";
import { button, emptyState, h, icon, rebuilding } from "../../kit";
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

/** A text field that applies its trimmed text on change; when that changes nothing, it shows the macro's own again. */
function textField(
  props: { class: string; keep: string; label: string; value: string; list?: string },
  apply: (text: string) => boolean,
): HTMLInputElement {
  const input: HTMLInputElement = h("input", {
    type: "text",
    class: props.class,
    value: props.value,
    spellcheck: false,
    autocomplete: "off",
    "aria-label": props.label,
    "data-keep": props.keep,
    "data-draft": true,
    on: {
      change: () => {
        if (rebuilding()) return;
        if (!apply(input.value.trim())) input.value = props.value;
      },
      keydown: (e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          input.blur();
        } else if (e.key === "Escape") {
          e.preventDefault();
          input.value = props.value;
          input.blur();
        }
      },
    },
  });
  if (props.list) input.setAttribute("list", props.list);
  return input;
}

function head(store: Store, macro: Macro): HTMLElement {
  const name = textField(
    { class: "mac-name", keep: "mac-name", label: t("mac.name"), value: macro.name },
    (text) => text !== "" && text !== macro.name && store.updateMacro(macro.id, { name: text }),
  );
  return h(
    "div",
    { class: "mac-insp-head" },
    h("span", { class: "mac-insp-tile" }, icon("macro", 16)),
    h("div", { class: "mac-insp-titles" }, h("div", { class: "mac-insp-kind" }, t("mac.props")), name),
  );
}

function groupRow(store: Store, macro: Macro): HTMLElement {
  const groups = [...new Set(store.cfg.macros.map((m) => m.group))];
  const field = textField(
    { class: "field mac-group-input", keep: "mac-group", label: t("mac.group"), value: macro.group, list: GROUPS_LIST_ID },
    (text) => {
      const group = text === "" ? DEFAULT_GROUP : text;
      return group !== macro.group && store.updateMacro(macro.id, { group });
    },
  );
  return h(
    "div",
    { class: "mac-group-row" },
    h("span", { class: "mac-field-label" }, t("mac.group")),
    h("label", { class: "mac-group-field" }, icon("layers", 12), field),
    h("datalist", { id: GROUPS_LIST_ID }, groups.map((g) => h("option", { value: g }))),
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
      h(
        "div",
        { class: "mac-insp-foot" },
        button({ label: t("mac.duplicate"), icon: "copy", keep: "mac-duplicate", onClick: () => duplicate(store, macro) }),
        button({ label: t("mac.danger"), icon: "trash", variant: "danger", keep: "mac-delete", onClick: () => remove(store, activity, macro) }),
      ),
    ),
  };
}
