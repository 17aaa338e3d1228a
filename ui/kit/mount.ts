// Overlays (dialogs, menus, toasts) are placed and removed by the kit itself: their
// elements are made once from a description and then handled as plain elements.
import { render } from "preact";
import type { Child, El } from "./h";

/** The element `node` describes, made outside the document. */
export function mount<E extends Element = HTMLElement>(node: El): E {
  const holder = document.createElement("div");
  render(node, holder);
  return holder.firstElementChild as E;
}

/** Brings a region's content in line with `content`, changing only what differs. */
export function draw(region: Element, content: Child): void {
  render(content as El, region);
}
