// The one element builder of the views: h("button", { class: "btn", on: { click } }, "OK").
// It describes elements (Preact nodes); the renderer patches the document to match, so an
// element that stays keeps its focus, caret, scroll and typed text.
import { h as node, type VNode } from "preact";

export type El = VNode<any>;
export type Child = El | string | number | null | undefined | false | readonly Child[];
export type ClassValue = string | null | undefined | false | readonly ClassValue[];
type AttrValue = string | number | boolean | null | undefined;

type Handlers<E> = {
  [K in keyof HTMLElementEventMap]?: (this: E, ev: HTMLElementEventMap[K] & { currentTarget: E }) => void;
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
  /** Called with the element once it is in the document. */
  ref?: (el: E) => void;
  /** Tells apart the items of a list, so that an item keeps its element when others come and go. */
  key?: string | number;
  role?: string;
} & { [A in `aria-${string}`]?: AttrValue } & { [A in `data-${string}`]?: AttrValue };

export function classes(value: ClassValue): string {
  if (!value) return "";
  if (typeof value === "string") return value;
  let text = "";
  for (const part of value) {
    const name = classes(part);
    if (name) text = text ? `${text} ${name}` : name;
  }
  return text;
}

/** Inline style as text: CSS names pass as they are, custom properties included. */
export function styleText(style: Readonly<Record<string, unknown>>): string {
  let text = "";
  for (const name in style) {
    const v = style[name];
    if (v !== null && v !== undefined) text += `${name}:${String(v)};`;
  }
  return text;
}

/** Translates the kit's props into the renderer's: listeners as onX, a data flag present or absent. */
export function nodeProps(props: Readonly<Record<string, unknown>> | null | undefined): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  // Run for every element of every render: plain loops, no arrays of entries.
  for (const key in props) {
    const value = props[key];
    if (value === undefined) continue;
    if (key === "class") out.class = classes(value as ClassValue) || undefined;
    else if (key === "style") out.style = styleText(value as Record<string, unknown>);
    else if (key === "on") {
      const on = value as Record<string, unknown>;
      for (const type in on) if (on[type]) out["on" + type] = on[type];
    } else if (key === "ref") {
      const ref = value as (el: Element) => void;
      out.ref = (el: Element | null) => {
        if (el) ref(el);
      };
    } else if (key.startsWith("data-")) {
      if (value !== false && value !== null) out[key] = value === true ? "" : value;
    } else out[key] = value;
  }
  return out;
}

export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props?: Props<HTMLElementTagNameMap[K]> | null,
  ...children: Child[]
): El {
  return node(tag, nodeProps(props), ...(children as never[]));
}
