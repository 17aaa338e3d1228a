// For tests: the element a kit description stands for, made outside the document.
import { h, type Child, type Props } from "./h";
import { mount } from "./mount";

export const element = <K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props?: Props<HTMLElementTagNameMap[K]> | null,
  ...children: Child[]
): HTMLElementTagNameMap[K] => mount<HTMLElementTagNameMap[K]>(h(tag, props, ...children));
