// The SVG counterpart of h(): drawings built from shapes with attributes and listeners.
import { appendChildren, type Child } from "./h";

const SVG = "http://www.w3.org/2000/svg";

type SvgAttrs = Readonly<Record<string, string | number | boolean | null | undefined>>;

export interface SvgProps {
  attrs?: SvgAttrs;
  on?: { [K in keyof SVGElementEventMap]?: (ev: SVGElementEventMap[K]) => void };
}

/** An SVG element; attributes that are null, undefined or false are left out. */
export function svg<K extends keyof SVGElementTagNameMap>(
  tag: K,
  props: SvgProps | null,
  ...children: Child[]
): SVGElementTagNameMap[K] {
  const el = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(props?.attrs ?? {})) {
    if (value === null || value === undefined || value === false) continue;
    el.setAttribute(name, value === true ? "" : String(value));
  }
  for (const [type, fn] of Object.entries(props?.on ?? {})) el.addEventListener(type, fn as EventListener);
  appendChildren(el, children);
  return el;
}
