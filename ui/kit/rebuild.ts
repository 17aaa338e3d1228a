// The keep-focus rebuild: a region's content is replaced wholesale, and the focused
// control (by its data-keep name), its text selection and every data-keep-scroll
// position come back on the new elements.
import { appendChildren, type Child } from "./h";
import { findKept } from "./live";
import { refreshFloatingAnchor } from "./floating";

let depth = 0;

/** True while a rebuild replaces content: blur and change handlers ignore what it causes. */
export const rebuilding = (): boolean => depth > 0;

type TextField = HTMLInputElement | HTMLTextAreaElement;

function textField(el: Element | null): TextField | null {
  if (el instanceof HTMLTextAreaElement) return el;
  if (el instanceof HTMLInputElement && el.selectionStart !== null) return el;
  return null;
}

function scrollers(region: HTMLElement): HTMLElement[] {
  const inside = [...region.querySelectorAll<HTMLElement>("[data-keep-scroll]")];
  return region.dataset.keepScroll !== undefined ? [region, ...inside] : inside;
}

interface Kept {
  region: HTMLElement;
  content: Child;
  keep: string | undefined;
  selection: { start: number | null; end: number | null; direction: "forward" | "backward" | "none" | undefined } | null;
  draft: string | null;
  scrolls: Map<string, { top: number; left: number }>;
}

/** What a region keeps, read before anything changes: reading a scroll position after a change costs a layout. */
function read(region: HTMLElement, content: Child): Kept {
  const focused = region.ownerDocument.activeElement;
  const keep = focused instanceof HTMLElement && focused !== region && region.contains(focused) ? focused.dataset.keep : undefined;
  const field = keep ? textField(focused) : null;
  const selection = field && {
    start: field.selectionStart,
    end: field.selectionEnd,
    direction: field.selectionDirection ?? undefined,
  };
  // A field that applies its text on leaving keeps what is being typed (data-draft).
  const draft = field?.hasAttribute("data-draft") ? field.value : null;
  const scrolls = new Map(scrollers(region).map((el) => [el.dataset.keepScroll!, { top: el.scrollTop, left: el.scrollLeft }]));
  return { region, content, keep, selection, draft, scrolls };
}

function restore({ region, keep, selection, draft, scrolls }: Kept): void {
  for (const el of scrollers(region)) {
    const at = scrolls.get(el.dataset.keepScroll!);
    // Setting a scroll position forces a layout; a fresh or emptied element is at 0 already.
    if (!at || (at.top === 0 && at.left === 0)) continue;
    el.scrollTop = at.top;
    el.scrollLeft = at.left;
  }
  const next = keep ? findKept(region, keep) : null;
  if (!next) return;
  next.focus({ preventScroll: true });
  const nextField = textField(next);
  if (nextField && draft !== null && nextField.hasAttribute("data-draft")) nextField.value = draft;
  if (nextField && selection && selection.start !== null && selection.end !== null) {
    try {
      nextField.setSelectionRange(selection.start, selection.end, selection.direction);
    } catch {
      // a field type without a selection
    }
  }
}

/**
 * Replaces the content of several regions at once: everything they keep is read first,
 * then every region is replaced, then what they keep comes back, so the regions cost
 * one layout together instead of one each.
 */
export function rebuildAll(regions: ReadonlyArray<readonly [region: HTMLElement, content: Child]>): void {
  const kept = regions.map(([region, content]) => read(region, content));
  depth++;
  try {
    for (const { region, content } of kept) {
      region.replaceChildren();
      appendChildren(region, [content]);
    }
  } finally {
    depth--;
  }
  kept.forEach(restore);
  refreshFloatingAnchor();
}

export function rebuild(region: HTMLElement, ...content: Child[]): void {
  rebuildAll([[region, content]]);
}
