// The outliner: the macro library by group, its filter, and the foot's New macro,
// Templates and Swarm import.
import { lang, t } from "../../i18n";
import { button, h, icon, iconButton, memo, pill, primaryButton, searchField, type Child, type El } from "../../kit";
import { newMacro, type Macro, type Store } from "../../model";
import type { ShellContext } from "../shell-context";
import { importSwarmMacros } from "../options";
import type { MacroActivity } from "./activity";
import { libraryOf, useCounts, type LibraryGroup } from "./library";
import { figuresOf, macroSummary } from "./summary";
import { openTemplates } from "./templates";

const rowControl = (id: string) => "mac-row:" + id;

function selectMacro(store: Store, activity: MacroActivity, id: string): void {
  activity.stop();
  if (store.ui.selMacro !== id) store.setUi({ selMacro: id });
}

const MOVES: Readonly<Record<string, (rows: HTMLElement[], at: number) => HTMLElement | undefined>> = {
  ArrowDown: (rows, at) => rows[at + 1],
  ArrowUp: (rows, at) => rows[at - 1],
  Home: (rows) => rows[0],
  End: (rows) => rows.at(-1),
};

/** ArrowUp/Down, Home and End move the selection through the visible rows. */
function onListKey(e: KeyboardEvent, list: HTMLElement, store: Store, activity: MacroActivity): void {
  const move = MOVES[e.key];
  const rows = [...list.querySelectorAll<HTMLElement>(".mac-row")];
  const at = rows.indexOf(e.target as HTMLElement);
  if (!move || at < 0) return;
  e.preventDefault();
  const next = move(rows, at);
  if (!next || next === rows[at]) return;
  next.focus();
  selectMacro(store, activity, next.dataset.macro!);
}

interface RowFacts {
  uses: number;
  selected: boolean;
  tabStop: boolean;
  summary: string;
}

function macroRow(m: Macro, { uses, selected, tabStop, summary }: RowFacts, store: Store, activity: MacroActivity): El {
  return h(
    "div",
    {
      class: ["row", "mac-row"],
      role: "option",
      "aria-selected": selected,
      tabIndex: tabStop ? 0 : -1,
      "data-macro": m.id,
      "data-control": rowControl(m.id),
      on: { click: () => selectMacro(store, activity, m.id) },
    },
    h("span", { class: "mac-tile" }, icon("macro", 12)),
    h("span", { class: "mac-row-name" }, m.name),
    uses > 0 && h("span", { class: "mac-row-uses", title: t("insp.usedBy") }, pill(uses)),
    h("span", { class: "mac-row-sum" }, summary),
  );
}

function groupHeader(group: LibraryGroup, store: Store): El {
  const toggle = () => {
    const folded = store.ui.foldedGroups;
    store.setUi({ foldedGroups: group.folded ? folded.filter((g) => g !== group.name) : [...folded, group.name] });
  };
  return h(
    "div",
    { class: ["mac-group", group.folded && "folded"] },
    h(
      "button",
      {
        type: "button",
        class: "mac-group-toggle",
        "aria-label": group.name,
        "aria-expanded": !group.folded,
        "data-control": "mac-group:" + group.name,
        on: { click: toggle },
      },
      icon("chev", 12, "mac-group-chev"),
    ),
    h("span", { class: "mac-group-name" }, group.name),
    h("span", { class: "mac-group-count" }, group.macros.length),
  );
}

function libraryList(store: Store, activity: MacroActivity): Child {
  const { cfg, ui } = store;
  if (cfg.macros.length === 0) return h("div", { class: "mac-list-note" }, t("macro.none"));
  const library = libraryOf(cfg.macros, ui.macroQuery, ui.foldedGroups);
  if (library.groups.length === 0) return h("div", { class: "mac-list-note" }, t("ol.noMatch", { q: ui.macroQuery.trim() }));
  const counts = useCounts(cfg);
  const visible = library.groups.flatMap((g) => (g.folded ? [] : g.macros));
  const tabStop = visible.find((m) => m.id === ui.selMacro)?.id ?? visible[0]?.id;
  return h(
    "div",
    {
      class: "mac-list",
      role: "listbox",
      "aria-label": t("ol.macros"),
      on: { keydown: (e) => onListKey(e, e.currentTarget, store, activity) },
    },
    library.groups.map((group) =>
      h(
        "div",
        { role: "group", "aria-label": group.name, class: "mac-group-block", key: group.name },
        library.headers && groupHeader(group, store),
        !group.folded &&
          group.macros.map((m) => {
            // A row is drawn again only when what it shows changed: an edit redraws its own.
            const facts = { uses: counts.get(m.id) ?? 0, selected: m.id === ui.selMacro, tabStop: m.id === tabStop, summary: macroSummary(m, figuresOf(store, m)) };
            return memo([m, m.name, facts.uses, facts.selected, facts.tabStop, facts.summary, lang()], () => macroRow(m, facts, store, activity), m.id);
          }),
      ),
    ),
  );
}

export function macrosOutliner(ctx: ShellContext, activity: MacroActivity): Child {
  const { store } = ctx;
  return [
    h(
      "div",
      { class: "mac-ol-head" },
      h("div", { class: "mac-ol-title" }, h("span", null, t("ol.macros")), pill(store.cfg.macros.length)),
      searchField({
        value: store.ui.macroQuery,
        placeholder: t("ol.filterMacros"),
        control: "mac-filter",
        onInput: (text) => store.setUi({ macroQuery: text }),
      }),
    ),
    memo([store.revision, store.ui.macroQuery, store.ui.foldedGroups, store.ui.selMacro, lang()], () => libraryList(store, activity)),
    h(
      "div",
      { class: "mac-ol-foot" },
      primaryButton({
        label: t("ol.newMacro"),
        icon: "plus",
        control: "mac-new",
        onClick: () => {
          activity.stop();
          store.addMacro(newMacro());
        },
      }),
      h(
        "div",
        { class: "mac-ol-foot-more" },
        button({
          label: t("ol.templates"),
          icon: "wand",
          control: "mac-templates",
          onClick: (e) => openTemplates(e.currentTarget as HTMLElement, store),
        }),
        iconButton({ icon: "download", label: t("ol.import"), control: "mac-import", onClick: () => importSwarmMacros(store) }),
      ),
    ),
  ];
}
