import type { Combo, Entry, StepBody } from "./action";
import { DISABLED_ENTRY, EASYSHIFT_ENTRY, mouseFunctionEntry } from "./button-table";
import { comboSteps } from "./combo";
import { mouseFunctionById } from "./mouse-codes";

// The functions a button can be given, grouped as the action picker shows them.

export type GroupId =
  | "standard" | "hotkey" | "macros" | "dpi" | "easyshift"
  | "profiles" | "media" | "windows" | "browser" | "launch";

/** Picker group of an action; `basic` holds `disable` and whatever has no group. */
export type Category = GroupId | "basic";

export interface CatalogueFunction {
  readonly id: string;
  readonly icon: string;
}

export interface CatalogueGroup {
  readonly id: GroupId;
  readonly icon: string;
  /** Empty for the groups that hold a shortcut, the macro library or a program. */
  readonly functions: readonly CatalogueFunction[];
}

function fns(...pairs: Array<[string, string]>): CatalogueFunction[] {
  return pairs.map(([id, icon]) => ({ id, icon }));
}

export const ACTION_GROUPS: readonly CatalogueGroup[] = [
  {
    id: "standard", icon: "mouse", functions: fns(
      ["mouse.left", "mouse"], ["mouse.right", "mouse"], ["mouse.middle", "wheel"], ["mouse.back", "left"],
      ["mouse.forward", "chev"], ["mouse.double", "mouse"], ["wheel.up", "up"], ["wheel.down", "down"],
      ["wheel.left", "left"], ["wheel.right", "chev"]),
  },
  { id: "hotkey", icon: "kbd", functions: [] },
  { id: "macros", icon: "macro", functions: [] },
  {
    id: "dpi", icon: "gauge", functions: fns(
      ["dpi.up", "up"], ["dpi.down", "down"], ["dpi.cycle", "refresh"], ["dpi.sniper", "target"]),
  },
  { id: "easyshift", icon: "layers", functions: fns(["easyshift", "layers"]) },
  {
    id: "profiles", icon: "profile", functions: fns(
      ["profile.next", "chev"], ["profile.prev", "left"], ["profile.cycle", "refresh"]),
  },
  {
    id: "media", icon: "music", functions: fns(
      ["media.playPause", "play"], ["media.stop", "stop"], ["media.next", "chev"], ["media.prev", "left"],
      ["media.volUp", "vol"], ["media.volDown", "vol"], ["media.mute", "mute"]),
  },
  {
    id: "windows", icon: "app", functions: fns(
      ["win.copy", "copy"], ["win.paste", "copy"], ["win.cut", "copy"], ["win.undo", "undo"],
      ["win.redo", "redo"], ["win.selectAll", "layout"], ["win.altTab", "layout"], ["win.close", "x"],
      ["win.desktop", "layout"], ["win.taskView", "layout"], ["win.explorer", "folder"],
      ["win.lock", "lock"], ["win.snip", "camera"]),
  },
  {
    id: "browser", icon: "globe", functions: fns(
      ["browser.back", "left"], ["browser.forward", "chev"], ["browser.refresh", "refresh"],
      ["browser.newTab", "plus"], ["browser.closeTab", "x"], ["browser.reopenTab", "undo"]),
  },
  { id: "launch", icon: "folder", functions: [] },
];

/** `disable` stands outside the groups. */
export const DISABLE_FUNCTION: CatalogueFunction = { id: "disable", icon: "ban" };

const GROUP_OF: ReadonlyMap<string, GroupId> = new Map(
  ACTION_GROUPS.flatMap((g) => g.functions.map((f) => [f.id, g.id] as const)),
);
const ICON_OF: ReadonlyMap<string, string> = new Map(
  [DISABLE_FUNCTION, ...ACTION_GROUPS.flatMap((g) => g.functions)].map((f) => [f.id, f.icon]),
);

export function isKnownFunction(id: string): boolean {
  return ICON_OF.has(id);
}

/** The function's icon; `btn` for an id the catalogue does not know. */
export function functionIcon(id: string): string {
  return ICON_OF.get(id) ?? "btn";
}

export function functionCategory(id: string): Category {
  return GROUP_OF.get(id) ?? "basic";
}

const SHORTCUTS: ReadonlyMap<string, Combo> = new Map<string, Combo>([
  ["win.copy", { code: "KeyC", ctrl: true }],
  ["win.paste", { code: "KeyV", ctrl: true }],
  ["win.cut", { code: "KeyX", ctrl: true }],
  ["win.undo", { code: "KeyZ", ctrl: true }],
  ["win.redo", { code: "KeyY", ctrl: true }],
  ["win.selectAll", { code: "KeyA", ctrl: true }],
  ["win.altTab", { code: "Tab", alt: true }],
  ["win.close", { code: "F4", alt: true }],
  ["win.desktop", { code: "KeyD", win: true }],
  ["win.taskView", { code: "Tab", win: true }],
  ["win.explorer", { code: "KeyE", win: true }],
  ["win.lock", { code: "KeyL", win: true }],
  ["win.snip", { code: "KeyS", win: true, shift: true }],
  ["browser.back", { code: "ArrowLeft", alt: true }],
  ["browser.forward", { code: "ArrowRight", alt: true }],
  ["browser.refresh", { code: "F5" }],
  ["browser.newTab", { code: "KeyT", ctrl: true }],
  ["browser.closeTab", { code: "KeyW", ctrl: true }],
  ["browser.reopenTab", { code: "KeyT", ctrl: true, shift: true }],
]);

/** The key combination a shortcut function plays, or undefined for other functions. */
export function shortcutCombo(id: string): Combo | undefined {
  const combo = SHORTCUTS.get(id);
  return combo && { ...combo };
}

export const DOUBLE_CLICK_NAME = "Double click";

export function doubleClickSteps(): StepBody[] {
  const click: StepBody[] = [
    { t: "mouse", button: "left", down: true },
    { t: "delay", ms: 10 },
    { t: "mouse", button: "left", down: false },
  ];
  return [...click, { t: "delay", ms: 40 }, ...click.map((step) => ({ ...step }))];
}

/**
 * How a function reaches the mouse: a button entry, a generated macro played once, or
 * nothing known, in which case the mouse keeps the entry it holds.
 */
export type FunctionEncoding =
  | { via: "entry"; entry: Entry }
  | { via: "macro"; name: string; steps: StepBody[] }
  | { via: "keep" };

export function functionEncoding(id: string): FunctionEncoding {
  if (id === "disable") return { via: "entry", entry: DISABLED_ENTRY };
  if (id === "easyshift") return { via: "entry", entry: EASYSHIFT_ENTRY };
  const mouseFunction = mouseFunctionById(id);
  if (mouseFunction) return { via: "entry", entry: mouseFunctionEntry(mouseFunction.code) };
  if (id === "mouse.double") return { via: "macro", name: DOUBLE_CLICK_NAME, steps: doubleClickSteps() };
  const combo = SHORTCUTS.get(id);
  if (combo) return { via: "macro", name: id, steps: comboSteps(combo) };
  return { via: "keep" };
}
