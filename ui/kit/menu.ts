// Menus: items (check mark, colour swatch or icon; key hint; danger; disabled),
// separators and headers, driven by the arrow keys.
import { h, type El } from "./h";
import { mount } from "./mount";
import { icon, type IconName } from "./icons";
import { closeFloating, isFloatingAnchor, showFloating, type FloatingOptions } from "./floating";

export interface MenuItem {
  label: string;
  run: () => void;
  /** A check item: checked shows a check mark, unchecked keeps its space. */
  checked?: boolean;
  /** A CSS colour shown as a swatch. */
  swatch?: string;
  icon?: IconName;
  /** Key hint at the right. */
  hint?: string;
  danger?: boolean;
  disabled?: boolean;
}

export type MenuEntry = MenuItem | { separator: true } | { header: string };

export interface MenuOptions extends FloatingOptions {
  /** Accessible name of the menu. */
  label?: string;
}

function lead(item: MenuItem): El | null {
  if (item.checked !== undefined) {
    return h("span", { class: "menu-lead" }, item.checked && icon("check", 12));
  }
  if (item.swatch) return h("span", { class: "menu-swatch", style: { background: item.swatch } });
  return item.icon ? icon(item.icon) : null;
}

function entryElement(entry: MenuEntry): El {
  if ("separator" in entry) return h("div", { class: "menu-sep", role: "separator" });
  if ("header" in entry) return h("div", { class: "menu-head", role: "presentation" }, entry.header);
  return h(
    "button",
    {
      type: "button",
      class: ["menu-item", entry.danger && "danger"],
      role: entry.checked === undefined ? "menuitem" : "menuitemcheckbox",
      "aria-checked": entry.checked,
      disabled: !!entry.disabled,
      tabIndex: -1,
      on: {
        click: () => {
          closeFloating(true);
          entry.run();
        },
      },
    },
    lead(entry),
    h("span", { class: "menu-label" }, entry.label),
    entry.hint && h("span", { class: "menu-hint" }, entry.hint),
  );
}

function onKey(menu: HTMLElement, e: KeyboardEvent): void {
  const items = [...menu.querySelectorAll<HTMLButtonElement>(".menu-item:not(:disabled)")];
  const at = items.indexOf(e.target as HTMLButtonElement);
  let next: HTMLButtonElement | undefined;
  switch (e.key) {
    case "ArrowDown":
      next = items[(at + 1) % items.length];
      break;
    case "ArrowUp":
      next = items[(at <= 0 ? items.length : at) - 1];
      break;
    case "Home":
      next = items[0];
      break;
    case "End":
      next = items[items.length - 1];
      break;
    case "Tab":
      // Focus goes back to the anchor and the Tab carries on from there.
      closeFloating(true);
      return;
    case "Escape":
      closeFloating(true);
      break;
    default:
      return;
  }
  e.preventDefault();
  next?.focus({ preventScroll: true });
}

/** Opens a menu below (or above) `anchor`; a second call on the same anchor closes it. */
export function openMenu(anchor: HTMLElement, entries: readonly MenuEntry[], opts: MenuOptions = {}): HTMLElement | null {
  if (isFloatingAnchor(anchor)) {
    closeFloating(true);
    return null;
  }
  const menu: HTMLElement = mount(
    h(
      "div",
      { class: "menu", role: "menu", "aria-label": opts.label, on: { keydown: (e) => onKey(e.currentTarget, e) } },
      entries.map(entryElement),
    ),
  );
  showFloating(anchor, menu, opts);
  menu.querySelector<HTMLElement>(".menu-item:not(:disabled)")?.focus({ preventScroll: true });
  return menu;
}
