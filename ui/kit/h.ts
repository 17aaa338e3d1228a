// The one element builder of the views: h("button", { class: "btn", on: { click } }, "OK").

export type Child = Node | string | number | null | undefined | false | readonly Child[];
export type ClassValue = string | null | undefined | false | readonly ClassValue[];
type AttrValue = string | number | boolean | null | undefined;

type Handlers<E> = {
  [K in keyof HTMLElementEventMap]?: (this: E, ev: HTMLElementEventMap[K]) => void;
};

// Plain (non-method) properties of the element, set as properties: type, value, title, tabIndex…
type ElementProps<E> = {
  [P in keyof E as E[P] extends (...args: never[]) => unknown ? never : P]?: E[P];
};

export type Props<E extends HTMLElement> = Omit<ElementProps<E>, "style" | "className" | "dataset"> & {
  class?: ClassValue;
  /** CSS properties by their CSS names; custom properties ("--fill") included. */
  style?: Readonly<Record<string, string | number | null | undefined>>;
  on?: Handlers<E>;
  /** Called with the finished element (children appended). */
  ref?: (el: E) => void;
  role?: string;
} & { [A in `aria-${string}`]?: AttrValue } & { [A in `data-${string}`]?: AttrValue };

export function classes(value: ClassValue): string {
  if (!value) return "";
  if (typeof value === "string") return value;
  return value.map(classes).filter(Boolean).join(" ");
}

export function appendChildren(parent: Node, children: readonly Child[]): void {
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    if (Array.isArray(child)) appendChildren(parent, child);
    else if (child instanceof Node) parent.appendChild(child);
    else parent.appendChild(document.createTextNode(String(child)));
  }
}

function setAttr(el: Element, name: string, value: AttrValue): void {
  if (value === null || value === undefined) return;
  // aria states need their explicit "false"; a data flag is present or absent
  if (name.startsWith("aria-")) el.setAttribute(name, String(value));
  else if (value !== false) el.setAttribute(name, value === true ? "" : String(value));
}

export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props?: Props<HTMLElementTagNameMap[K]> | null,
  ...children: Child[]
): HTMLElementTagNameMap[K] {
  const el = document.createElement(tag);
  let ref: ((el: HTMLElementTagNameMap[K]) => void) | undefined;
  for (const [key, value] of Object.entries(props ?? {})) {
    if (value === undefined) continue;
    if (key === "class") el.className = classes(value as ClassValue);
    else if (key === "style") {
      for (const [name, v] of Object.entries(value as Record<string, unknown>)) {
        if (v !== null && v !== undefined) el.style.setProperty(name, String(v));
      }
    } else if (key === "on") {
      for (const [type, fn] of Object.entries(value as Record<string, EventListener>)) el.addEventListener(type, fn);
    } else if (key === "ref") ref = value as typeof ref;
    else if (key === "role" || key.includes("-")) setAttr(el, key, value as AttrValue);
    else (el as unknown as Record<string, unknown>)[key] = value;
  }
  appendChildren(el, children);
  ref?.(el);
  return el;
}
