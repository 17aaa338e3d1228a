// A part of a view drawn again only when one of its inputs changed; otherwise the renderer
// leaves its elements as they are. Inputs are compared by identity: pass what changes with
// the part (the store's revision, the UI state it reads, the language).
import { Component, h as node } from "preact";
import type { Child, El } from "./h";

interface MemoProps {
  inputs: readonly unknown[];
  draw: () => Child;
}

const same = (a: readonly unknown[], b: readonly unknown[]): boolean => a.length === b.length && a.every((v, i) => v === b[i]);

class Memo extends Component<MemoProps> {
  override shouldComponentUpdate(next: MemoProps): boolean {
    return !same(next.inputs, this.props.inputs);
  }
  override render(): El {
    return this.props.draw() as El;
  }
}

/** `key` tells the part apart among the items of a list. */
export const memo = (inputs: readonly unknown[], draw: () => Child, key?: string | number): El => node(Memo, { inputs, draw, key });
