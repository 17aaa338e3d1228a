// The action picker of the selected slot: its search field, then "Disabled" and the
// categories, or the flat list of matches while searching.
import type { Action, ButtonId, Layer } from "../../formats";
import { t } from "../../i18n";
import { button, draftOf, h, icon, isIconName, searchField, setDraft, type Child, type El } from "../../kit";
import type { AssignCommands } from "./commands";
import { hotkeyBlock } from "./hotkey-block";
import { pickerEntries, type CategoryEntry, type ItemEntry, type PickerEntry } from "./picker-list";
import { layerName } from "./slot";

interface Target {
  button: ButtonId;
  layer: Layer;
  current: Action;
}

const iconOf = (name: string) => icon(isIconName(name) ? name : "btn");

function item(cmd: AssignCommands, target: Target, entry: ItemEntry): El {
  return h(
    "button",
    {
      type: "button",
      class: ["as-item", entry.current && "current"],
      disabled: entry.disabled,
      "aria-current": entry.current ? "true" : undefined,
      title: entry.mark?.title,
      "data-control": "pick:" + entry.key,
      key: "pick:" + entry.key,
      on: { click: () => cmd.assign(target.button, target.layer, entry.action) },
    },
    iconOf(entry.icon),
    h("span", { class: "as-item-label" }, entry.label),
    entry.mark && h("span", { class: "as-mark" }, entry.mark.text),
    entry.summary !== undefined && h("span", { class: "as-item-side" }, entry.summary),
    entry.note !== undefined && h("span", { class: "as-item-side as-item-note" }, entry.note),
  );
}

/** A category header: its icon and label, and a chevron (drawn by the stylesheet) when it opens and closes. */
function category(cmd: AssignCommands, entry: CategoryEntry): El {
  const cls = ["as-cat", entry.open && "open", entry.accent && "accent"];
  if (!entry.toggles) return h("div", { class: [...cls, "static"] }, iconOf(entry.icon), entry.label);
  return h(
    "button",
    {
      type: "button",
      class: cls,
      "aria-expanded": entry.open,
      "data-control": "cat:" + entry.id,
      key: "cat:" + entry.id,
      on: { click: () => cmd.toggleCategory(entry.id) },
    },
    iconOf(entry.icon),
    entry.label,
  );
}

function launchBlock(cmd: AssignCommands, target: Target): El {
  const draft = `launch-path:${target.button}:${target.layer}`;
  const input = h("input", {
    type: "text",
    class: "field search-input",
    value: draftOf(draft) ?? (target.current.kind === "launch" ? target.current.path : ""),
    placeholder: t("launch.placeholder"),
    spellcheck: false,
    autocomplete: "off",
    "aria-label": t("launch.path"),
    "data-control": "launch-path",
    on: {
      input: (e) => setDraft(draft, e.currentTarget.value),
      keydown: (e) => {
        if (e.key === "Escape" && draftOf(draft) !== undefined) {
          e.preventDefault();
          e.stopPropagation();
          setDraft(draft, null);
          e.currentTarget.value = target.current.kind === "launch" ? target.current.path : "";
        } else if (e.key === "Enter") {
          e.preventDefault();
          submit(e.currentTarget);
        }
      },
    },
  });
  const submit = (from: Element) => {
    const field = from.closest(".as-launch-row")!.querySelector<HTMLInputElement>("input")!;
    const path = field.value.trim();
    if (path === "") return;
    setDraft(draft, null);
    cmd.assign(target.button, target.layer, { kind: "launch", path });
  };
  return h(
    "div",
    { class: "as-launch" },
    h("div", { class: "as-hint-line" }, t("sup.keep.pc")),
    h(
      "div",
      { class: "as-launch-row" },
      h("label", { class: "search" }, icon("folder", 12, "search-icon"), input),
      button({ label: t("launch.set"), size: "xs", control: "launch-set", onClick: (e) => submit(e.currentTarget as Element) }),
    ),
  );
}

function entryElement(cmd: AssignCommands, target: Target, entry: PickerEntry): Child {
  switch (entry.kind) {
    case "item":
      return item(cmd, target, entry);
    case "category":
      return category(cmd, entry);
    case "hotkey":
      return hotkeyBlock(cmd, target.button, target.layer, target.current);
    case "launch":
      return launchBlock(cmd, target);
    case "noMacro":
      return h("div", { class: "as-pick-note" }, t("macro.none"));
    case "createMacro":
      return h(
        "div",
        { class: "as-pick-create" },
        button({
          label: t("macro.create"),
          icon: "plus",
          size: "xs",
          control: "pick-create",
          onClick: () => cmd.createMacro(target.button, target.layer),
        }),
      );
    case "noMatch":
      return h("div", { class: "as-pick-note" }, t("ol.noMatch", { q: entry.query }));
  }
}

/** ArrowDown and ArrowUp walk the list's controls; from the search field, ArrowDown enters the list. */
function moveFocus(list: HTMLElement, from: Element | null, step: 1 | -1): void {
  const controls = [...list.querySelectorAll<HTMLElement>("button:not(:disabled), input")];
  const at = from ? controls.indexOf(from as HTMLElement) : -1;
  controls[at < 0 ? 0 : Math.max(0, Math.min(controls.length - 1, at + step))]?.focus();
}

const arrowStep = (e: KeyboardEvent): 1 | -1 | 0 => (e.key === "ArrowDown" ? 1 : e.key === "ArrowUp" ? -1 : 0);

export function buildPicker(cmd: AssignCommands, btn: ButtonId, layer: Layer): El {
  const { store } = cmd;
  const target: Target = { button: btn, layer, current: store.action(btn, layer) };
  const entries = pickerEntries({ current: target.current, openCat: store.ui.openCat, search: cmd.search, macros: store.cfg.macros });
  const list = h(
    "div",
    {
      class: "as-pick-list",
      on: {
        keydown: (e) => {
          const step = arrowStep(e);
          if (step === 0 || (e.target as HTMLElement).tagName === "INPUT") return;
          e.preventDefault();
          moveFocus(e.currentTarget, e.target as Element, step);
        },
      },
    },
    entries.map((entry) => entryElement(cmd, target, entry)),
  );
  return h(
    "section",
    { class: "as-card as-picker", "aria-label": t("insp.pick", { layer: layerName(layer) }) },
    h("div", { class: "as-card-title" }, t("insp.pick", { layer: layerName(layer) })),
    searchField({
      value: cmd.search,
      placeholder: t("insp.search"),
      control: "pick-search",
      class: "as-pick-search",
      onInput: (text) => cmd.setSearch(text),
      onKeyDown: (e) => {
        if (e.key !== "ArrowDown") return;
        e.preventDefault();
        moveFocus((e.currentTarget as HTMLElement).closest(".as-picker")!.querySelector<HTMLElement>(".as-pick-list")!, null, 1);
      },
    }),
    list,
  );
}
