// The test zone's live parts: the elements that follow the log. Each part remembers what
// it shows and touches the DOM only where the readout differs, so a logged event never
// rebuilds the views. Every build hands its column's parts over here, filled at once.
import { h } from "../../kit";
import { NONE, type Readout, type Slot } from "./readout";

export type Part = (r: Readout) => void;
export type Column = "stage" | "inspector";

export interface Live {
  /** The parts of a column's newest build; the parts of its earlier builds are dropped. */
  mount(column: Column, root: HTMLElement, parts: readonly Part[], r: Readout): void;
  /** Brings every part on screen up to date. */
  refresh(r: Readout): void;
}

export function createLive(): Live {
  const columns = new Map<Column, { root: HTMLElement; parts: readonly Part[] }>();
  const fill = (parts: readonly Part[], r: Readout) => {
    for (const part of parts) part(r);
  };
  return {
    mount(column, root, parts, r) {
      columns.set(column, { root, parts });
      fill(parts, r);
    },
    refresh(r) {
      for (const { root, parts } of columns.values()) if (root.isConnected) fill(parts, r);
    },
  };
}

/** A measure's text; "is-none" marks a missing value (its unit hides). */
export function textPart(el: HTMLElement, slot: Slot): Part {
  let shown: string | undefined;
  return (r) => {
    const text = r.texts[slot];
    if (text === shown) return;
    shown = text;
    el.textContent = text;
    el.classList.toggle("is-none", text === NONE);
  };
}

/** The difference from the expected period, in the success or danger colour. */
export function differencePart(el: HTMLElement): Part {
  const text = textPart(el, "diff");
  let tone: Readout["diffTone"] | undefined;
  return (r) => {
    text(r);
    if (r.diffTone === tone) return;
    tone = r.diffTone;
    el.classList.toggle("good", tone === "good");
    el.classList.toggle("bad", tone === "bad");
  };
}

/** Buttons that have nothing to act on while the log is empty. */
export function needsEventsPart(el: HTMLButtonElement): Part {
  return (r) => {
    if (el.disabled !== r.empty) el.disabled = r.empty;
  };
}

interface ShownBar {
  el: HTMLElement;
  height: string;
  title: string;
}

export function barsPart(plot: HTMLElement): Part {
  const shown: ShownBar[] = [];
  return (r) => {
    while (shown.length > r.bars.length) shown.pop()!.el.remove();
    while (shown.length < r.bars.length) {
      const bar = { el: h("div", { class: "tz-bar" }), height: "", title: "" };
      plot.append(bar.el);
      shown.push(bar);
    }
    r.bars.forEach((bar, i) => {
      const s = shown[i]!;
      if (s.height !== bar.height) s.el.style.height = s.height = bar.height;
      if (s.title !== bar.title) s.el.title = s.title = bar.title;
    });
  };
}

/** The expected-period line, hidden without an expected period. */
export function linePart(el: HTMLElement): Part {
  let at: string | null | undefined;
  return (r) => {
    if (r.line === at) return;
    at = r.line;
    el.hidden = at === null;
    if (at !== null) el.style.bottom = at;
  };
}

/** A list whose rows are texts in fixed cells, e.g. the newest events. */
export function rowsPart<T extends object>(
  list: HTMLElement,
  rowClass: string,
  cells: ReadonlyArray<readonly [field: keyof T, cls: string]>,
  pick: (r: Readout) => readonly T[],
): Part {
  const shown: Array<{ el: HTMLElement; cells: HTMLElement[]; texts: unknown[] }> = [];
  return (r) => {
    const items = pick(r);
    while (shown.length > items.length) shown.pop()!.el.remove();
    while (shown.length < items.length) {
      const spans = cells.map(([, cls]) => h("span", { class: cls }));
      const el = h("li", { class: rowClass }, spans);
      list.append(el);
      shown.push({ el, cells: spans, texts: cells.map(() => undefined) });
    }
    items.forEach((item, i) => {
      const row = shown[i]!;
      cells.forEach(([field], c) => {
        const text = item[field];
        if (row.texts[c] === text) return;
        row.texts[c] = text;
        row.cells[c]!.textContent = String(text);
      });
    });
  };
}
