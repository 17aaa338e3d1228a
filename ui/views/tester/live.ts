// The test zone's live parts: the elements that follow the log. Each part remembers what
// it shows and touches the DOM only where the readout differs, so a logged event never
// rebuilds the views. Every build hands its column's parts over here, filled at once.
import { h } from "../../kit";
import type { TestEvent } from "./log";
import type { Interval } from "./measures";
import { barHeight, logRow, msText, NONE, type Readout, type Slot } from "./readout";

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

/**
 * Puts one element per item into `list`, in the items' order: the elements of items
 * already shown stay as they are, those of items gone are removed, new ones are made.
 * A list that moves on by a few items costs a few insertions and removals.
 */
function reconcile<T, K>(list: HTMLElement, shown: Map<K, HTMLElement>, items: readonly T[], keyOf: (item: T) => K, make: (item: T) => HTMLElement): void {
  const wanted = new Set(items.map(keyOf));
  for (const [key, el] of shown) {
    if (wanted.has(key)) continue;
    el.remove();
    shown.delete(key);
  }
  let next = list.firstElementChild;
  for (const item of items) {
    const key = keyOf(item);
    let el = shown.get(key);
    if (el === undefined) {
      el = make(item);
      shown.set(key, el);
    }
    if (el === next) next = next.nextElementSibling;
    else list.insertBefore(el, next);
  }
}

/** One bar per interval, its height following the chart's scale. */
export function barsPart(plot: HTMLElement): Part {
  const shown = new Map<Interval["at"], HTMLElement>();
  const heights = new WeakMap<HTMLElement, number>();
  let scale = 0;
  return (r) => {
    const make = (bar: Interval) => {
      const el = h("div", { class: "tz-bar", title: msText(bar.ms), style: { height: barHeight(bar.ms, r.scale) } });
      heights.set(el, bar.ms);
      return el;
    };
    reconcile(plot, shown, r.bars, (bar) => bar.at, make);
    if (r.scale === scale) return;
    scale = r.scale;
    for (const el of shown.values()) el.style.height = barHeight(heights.get(el)!, scale);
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

/** The newest events, newest first; an event's row never changes once made. */
export function eventsPart(list: HTMLElement): Part {
  const shown = new Map<TestEvent, HTMLElement>();
  const make = (e: TestEvent, origin: number) => {
    const row = logRow(e, origin);
    return h(
      "li",
      { class: "tz-log-row" },
      h("span", { class: "tz-log-time mono" }, row.time),
      h("span", { class: "tz-log-arrow" }, row.arrow),
      h("span", { class: "tz-log-label" }, row.label),
    );
  };
  return (r) => reconcile(list, shown, r.rows, (e) => e, (e) => make(e, r.origin));
}

const INPUT_CELLS = [
  ["label", "tz-in-label"],
  ["presses", "tz-in-presses"],
  ["mean", "tz-in-mean mono"],
] as const;

/** The inputs received, most pressed first: a few rows whose texts change in place. */
export function inputsPart(list: HTMLElement): Part {
  const shown: Array<{ el: HTMLElement; cells: HTMLElement[]; texts: string[] }> = [];
  return (r) => {
    while (shown.length > r.inputs.length) shown.pop()!.el.remove();
    while (shown.length < r.inputs.length) {
      const cells = INPUT_CELLS.map(([, cls]) => h("span", { class: cls }));
      const el = h("li", { class: "tz-in-row" }, cells);
      list.append(el);
      shown.push({ el, cells, texts: [] });
    }
    r.inputs.forEach((input, i) => {
      const row = shown[i]!;
      INPUT_CELLS.forEach(([field], c) => {
        if (row.texts[c] === input[field]) return;
        row.texts[c] = input[field];
        row.cells[c]!.textContent = input[field];
      });
    });
  };
}
