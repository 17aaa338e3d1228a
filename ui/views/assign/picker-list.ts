// What the action picker lists: "Disabled" and the ten categories (one of them open)
// without a search text, one flat list of matches with it.
import {
  ACTION_GROUPS,
  DISABLE_FUNCTION,
  actionCategory,
  actionSupport,
  sameAction,
  type Action,
  type CatalogueFunction,
  type GroupId,
} from "../../formats";
import { fnLabel, formatNumber, isKnown, t } from "../../i18n";
import { foldText } from "../../kit/fold";
import { macroFigures, type Macro } from "../../model";
import { blocksChoice, supportMark, type SupportMark } from "./support-mark";

export interface ItemEntry {
  kind: "item";
  /** Stable name of the item (focus survives renders). */
  key: string;
  action: Action;
  icon: string;
  label: string;
  current: boolean;
  disabled: boolean;
  mark?: SupportMark;
  /** Right-hand text: a macro's summary. */
  summary?: string;
  /** Right-hand text in search results: the category. */
  note?: string;
}

export interface CategoryEntry {
  kind: "category";
  id: GroupId;
  icon: string;
  label: string;
  open: boolean;
  /** The slot's action belongs to this category. */
  accent: boolean;
  /** A header that opens and closes (not in search results). */
  toggles: boolean;
}

export type PickerEntry =
  | ItemEntry
  | CategoryEntry
  | { kind: "hotkey" }
  | { kind: "launch" }
  | { kind: "noMacro" }
  | { kind: "createMacro" }
  | { kind: "noMatch"; query: string };

export interface PickerInput {
  current: Action;
  openCat: string | null;
  search: string;
  macros: readonly Macro[];
}

const categoryLabel = (id: GroupId): string => t(`cat.${id}`);

function functionItem(fn: CatalogueFunction, current: Action, note?: string): ItemEntry {
  const action: Action = { kind: "fn", id: fn.id };
  const isCurrent = sameAction(action, current);
  const support = actionSupport(action);
  const plain = fn.id === DISABLE_FUNCTION.id;
  return {
    kind: "item",
    key: "fn:" + fn.id,
    action,
    icon: fn.icon,
    label: fnLabel(fn.id),
    current: isCurrent,
    disabled: !plain && blocksChoice(support, isCurrent),
    mark: plain ? undefined : supportMark(support),
    note,
  };
}

/** The playback mode and the length of one pass (the cycle for looping modes). */
export function macroSummary(macro: Macro): string {
  const mode = isKnown("mode." + macro.playback.mode) ? macro.playback.mode : "once";
  const figures = macroFigures(macro);
  const ms = mode === "once" ? figures.totalDelayMs : figures.cycleMs;
  return `${t(`mode.${mode}`)} · ${formatNumber(ms)} ms`;
}

function macroItem(macro: Macro, current: Action, note?: string): ItemEntry {
  const action: Action = { kind: "macro", macroId: macro.id };
  return {
    kind: "item",
    key: "macro:" + macro.id,
    action,
    icon: "macro",
    label: macro.name,
    current: sameAction(action, current),
    disabled: false,
    summary: macroSummary(macro),
    note,
  };
}

function categoryBody(id: GroupId, functions: readonly CatalogueFunction[], input: PickerInput): PickerEntry[] {
  switch (id) {
    case "hotkey":
      return [{ kind: "hotkey" }];
    case "launch":
      return [{ kind: "launch" }];
    case "macros":
      return [
        ...(input.macros.length === 0
          ? [{ kind: "noMacro" } as const]
          : input.macros.map((m) => macroItem(m, input.current))),
        { kind: "createMacro" },
      ];
    default:
      return functions.map((fn) => functionItem(fn, input.current));
  }
}

function browse(input: PickerInput): PickerEntry[] {
  const currentCategory = actionCategory(input.current);
  const entries: PickerEntry[] = [functionItem(DISABLE_FUNCTION, input.current)];
  for (const group of ACTION_GROUPS) {
    const open = input.openCat === group.id;
    entries.push({
      kind: "category",
      id: group.id,
      icon: group.icon,
      label: categoryLabel(group.id),
      open,
      accent: currentCategory === group.id,
      toggles: true,
    });
    if (open) entries.push(...categoryBody(group.id, group.functions, input));
  }
  return entries;
}

/** A category whose body is not a list of functions, under a header that does not fold. */
function staticCategory(id: GroupId, input: PickerInput): PickerEntry[] {
  const group = ACTION_GROUPS.find((g) => g.id === id)!;
  const header: CategoryEntry = {
    kind: "category",
    id,
    icon: group.icon,
    label: categoryLabel(id),
    open: true,
    accent: actionCategory(input.current) === id,
    toggles: false,
  };
  return [header, ...categoryBody(id, group.functions, input)];
}

function search(input: PickerInput, query: string): PickerEntry[] {
  const q = foldText(query);
  const matches = (text: string) => foldText(text).includes(q);
  const entries: PickerEntry[] = [];
  if (matches(fnLabel(DISABLE_FUNCTION.id))) entries.push(functionItem(DISABLE_FUNCTION, input.current));
  for (const group of ACTION_GROUPS) {
    const label = categoryLabel(group.id);
    for (const fn of group.functions) {
      if (matches(fnLabel(fn.id)) || matches(label)) entries.push(functionItem(fn, input.current, label));
    }
  }
  // Found by its name, the Macros category brings the whole library and its create button.
  if (matches(categoryLabel("macros"))) entries.push(...staticCategory("macros", input));
  else {
    const macrosLabel = categoryLabel("macros");
    for (const macro of input.macros) {
      if (matches(macro.name)) entries.push(macroItem(macro, input.current, macrosLabel));
    }
  }
  for (const id of ["hotkey", "launch"] as const) {
    if (matches(categoryLabel(id))) entries.push(...staticCategory(id, input));
  }
  return entries.length > 0 ? entries : [{ kind: "noMatch", query }];
}

export function pickerEntries(input: PickerInput): PickerEntry[] {
  const query = input.search.trim();
  return query === "" ? browse(input) : search(input, query);
}
