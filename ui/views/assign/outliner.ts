// The button list: head with its summary chips and filter, the Top and Side groups, one
// row per button with both of its slots. The selected row is the list's one tab stop.
import { BUTTONS, type ButtonId, type ButtonInfo, type Layer } from "../../formats";
import { lang, t } from "../../i18n";
import { chip, findControl, h, memo, pill, searchField, type El } from "../../kit";
import type { AssignCommands } from "./commands";
import { filterButtons } from "./filter";
import { highlightButton } from "./hover";
import { slotOf, type Slot } from "./slot";
import { slotChip, zoneTile } from "./tiles";

const LAYERS: readonly Layer[] = ["primary", "shift"];

function summaryChips(cmd: AssignCommands): El[] {
  const { store } = cmd;
  const withMacro = BUTTONS.filter((b) => LAYERS.some((layer) => store.action(b.id, layer).kind === "macro")).length;
  return [
    withMacro > 0 && chip({ text: t("sum.macros", { n: withMacro }), tone: "info" }),
    !store.hasEasyShift() && chip({ text: t("sum.noShift"), tone: "warn", dot: "warn" }),
  ].filter((c): c is El => c !== false);
}

/** A row is drawn again only when what it shows changed: its slots, its selection, the layer or the language. */
function row(cmd: AssignCommands, info: ButtonInfo, tabStop: boolean): El {
  const { ui } = cmd.store;
  const selected = ui.selBtn === info.id;
  const slots = LAYERS.map((layer) => slotOf(cmd.store, info.id, layer));
  const shown = slots.flatMap((slot) => [slot.action, slot.label, slot.notApplicable]);
  return memo([...shown, selected, tabStop, ui.layer, lang()], () => rowElement(cmd, info, slots, selected, tabStop), info.id);
}

function rowElement(cmd: AssignCommands, info: ButtonInfo, slots: readonly Slot[], selected: boolean, tabStop: boolean): El {
  const { ui } = cmd.store;
  return h(
    "div",
    {
      class: ["row", "as-row", selected && "selected"],
      role: "treeitem",
      "aria-selected": selected,
      tabIndex: tabStop ? 0 : -1,
      "data-control": "btn:" + info.id,
      "data-btn": info.id,
      on: {
        click: () => cmd.select(info.id),
        mouseenter: (e) => highlightButton((e.currentTarget as HTMLElement).ownerDocument, info.id),
        mouseleave: (e) => highlightButton((e.currentTarget as HTMLElement).ownerDocument, null),
      },
    },
    zoneTile(info),
    h("div", { class: "as-row-label" }, t(`btn.${info.id}`)),
    h("div", { class: "as-row-chips" }, LAYERS.map((layer, i) => slotChip(slots[i]!, layer, layer === ui.layer))),
  );
}

/** Enter goes on into the picker, or to the slot tiles when the slot offers none. */
function focusInspector(doc: Document): void {
  const target = findControl(doc, "pick-search") ?? findControl(doc, `slot:primary`);
  target?.focus();
}

function onListKey(cmd: AssignCommands, list: HTMLElement, e: KeyboardEvent): void {
  const rows = [...list.querySelectorAll<HTMLElement>("[role='treeitem']")];
  const at = rows.indexOf(e.target as HTMLElement);
  if (at < 0) return;
  const id = rows[at]!.dataset.btn as ButtonId;
  if (e.key === "ArrowDown" || e.key === "ArrowUp") {
    e.preventDefault();
    const next = rows[Math.max(0, Math.min(rows.length - 1, at + (e.key === "ArrowDown" ? 1 : -1)))]!.dataset.btn as ButtonId;
    cmd.select(next);
    findControl(list.ownerDocument, "btn:" + next)?.focus();
  } else if (e.key === "Enter" || e.key === " ") {
    e.preventDefault();
    cmd.select(id);
    if (e.key === "Enter") focusInspector(list.ownerDocument);
  }
}

export function buildOutliner(cmd: AssignCommands): El[] {
  const { store } = cmd;
  const { ui } = store;
  const groups = filterButtons(ui.btnQuery, store);
  const visible = groups.flatMap((g) => g.buttons.map((b) => b.id));
  const tabStop = [ui.selBtn, "left", visible[0]].find((id) => id && visible.includes(id as ButtonId));

  const head = h(
    "div",
    { class: "as-ol-head" },
    h("div", { class: "as-ol-title" }, h("span", null, t("ol.buttons")), pill(BUTTONS.length)),
    h("div", { class: "as-ol-chips" }, summaryChips(cmd)),
    searchField({
      value: ui.btnQuery,
      placeholder: t("ol.filter"),
      control: "btn-filter",
      onInput: (text) => store.setUi({ btnQuery: text }),
    }),
  );
  const list = memo([store.revision, ui.selBtn, ui.layer, ui.btnQuery, lang()], () => h(
    "div",
    {
      class: "as-list",
      role: "tree",
      "aria-label": t("ol.buttons"),
      on: { keydown: (e) => onListKey(cmd, e.currentTarget, e) },
    },
    groups.length === 0
      ? h("div", { class: "as-nomatch" }, t("ol.noMatch", { q: ui.btnQuery.trim() }))
      : groups.map((group) =>
          h(
            "div",
            { class: "as-group", role: "group", "aria-label": t(`zone.${group.zone}`), key: group.zone },
            h("div", { class: "as-group-head", "aria-hidden": "true" }, h("span", null, t(`zone.${group.zone}`)), pill(group.buttons.length)),
            group.buttons.map((b) => row(cmd, b, b.id === tabStop)),
          ),
        ),
  ));
  return [head, list];
}
