// The SVG counterpart of h(): drawings built from shapes with attributes and listeners.
import { h as node } from "preact";
import type { Child, El } from "./h";

type SvgAttrs = Readonly<Record<string, string | number | boolean | null | undefined>>;

export interface SvgProps {
  attrs?: SvgAttrs;
  on?: { [K in keyof SVGElementEventMap]?: (ev: SVGElementEventMap[K]) => void };
  key?: string | number;
}

/** An SVG element; attributes that are null, undefined or false are left out. */
export function svg<K extends keyof SVGElementTagNameMap>(tag: K, props: SvgProps | null, ...children: Child[]): El {
  const out: Record<string, unknown> = {};
  for (const [name, value] of Object.entries(props?.attrs ?? {})) {
    if (value === null || value === undefined || value === false) continue;
    out[name] = value === true ? "" : String(value);
  }
  for (const [type, fn] of Object.entries(props?.on ?? {})) out["on" + type] = fn;
  if (props?.key !== undefined) out.key = props.key;
  return node(tag, out, ...(children as never[]));
}
