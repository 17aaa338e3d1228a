// The test zone's live parts: the elements that follow the log. Each part remembers what
// it shows and touches the DOM only where the readout differs, so a logged event never
// renders the views. Every render of a column binds its parts here, filled at once.
import type { TestEvent } from "./log";
import type { Interval } from "./measures";
import { barHeight, logRow, msText, NONE, type Readout, type Slot } from "./readout";

export type Part = (r: Readout) => void;
export type Column = "stage" | "inspector";

/** Makes the ref of an element that shows a part: the part is made on the element once it is drawn. */
export type Bind = <E extends HTMLElement>(make: (el: E) => Part) => (el: E) => void;

export interface Live {
  /** Starts a column's new render: its parts join as their elements are drawn, the earlier render's are dropped. */
  column(column: Column): Bind;
  /** Brings every part on screen up to date. */
  refresh(r: Readout): void;
}

export function createLive(readout: () => Readout): Live {
  const columns = new Map<Column, Map<HTMLElement, Part>>();
  return {
    column(column) {
      const parts = new Map<HTMLElement, Part>();
      columns.set(column, parts);
      return (make) => (el) => {
        const part = make(el);
        parts.set(el, part);
        part(readout());
      };
    },
    refresh(r) {
      for (const parts of columns.values()) for (const [el, part] of parts) if (el.isConnected) part(r);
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

/** The toolbar's buttons that have nothing to act on while the log is empty (Clear and Copy). */
export function needsEventsPart(bar: HTMLElement): Part {
  return (r) => {
    for (const el of bar.querySelectorAll<HTMLButtonElement>(".tz-needs-events")) if (el.disabled !== r.empty) el.disabled = r.empty;
  };
}

/**
 * Puts one element per item into `list`, in the items' order: the elements of items
 * already shown stay as they are, those of items gone are removed, new ones are made.
 * A list that moves on by a few items costs a few insertions and removals.
 */
function reconcile<T, K>(list: HTMLElement, shown: Map<K, HTMLElement>, items: readonly T[], keyOf: (item: T) => K, make: (item: T) => HTMLElement): void {
  // A part made anew on an element it filled before starts from an empty list.
  if (shown.size === 0) list.replaceChildren();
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

/** A row element of a live list: made here, since the renderer never sees these lists' rows. */
function element(at: Element, tag: string, cls: string, content: string | readonly HTMLElement[]): HTMLElement {
  const el = at.ownerDocument.createElement(tag);
  el.className = cls;
  if (typeof content === "string") el.textContent = content;
  else el.append(...content);
  return el;
}

/** One bar per interval, its height following the chart's scale. */
export function barsPart(list: HTMLElement): Part {
  const shown = new Map<Interval["at"], HTMLElement>();
  const heights = new WeakMap<HTMLElement, number>();
  let scale = 0;
  return (r) => {
    const make = (bar: Interval) => {
      const el = list.ownerDocument.createElement("div");
      el.className = "tz-bar";
      el.title = msText(bar.ms);
      el.style.height = barHeight(bar.ms, r.scale);
      heights.set(el, bar.ms);
      return el;
    };
    reconcile(list, shown, r.bars, (bar) => bar.at, make);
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
    return element(list, "li", "tz-log-row", [
      element(list, "span", "tz-log-time mono", row.time),
      element(list, "span", "tz-log-arrow", row.arrow),
      element(list, "span", "tz-log-label", row.label),
    ]);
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
  list.replaceChildren();
  return (r) => {
    while (shown.length > r.inputs.length) shown.pop()!.el.remove();
    while (shown.length < r.inputs.length) {
      const cells = INPUT_CELLS.map(([, cls]) => element(list, "span", cls, ""));
      const el = element(list, "li", "tz-in-row", cells);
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
