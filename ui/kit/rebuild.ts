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

export function rebuild(region: HTMLElement, ...content: Child[]): void {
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

  depth++;
  try {
    region.replaceChildren();
    appendChildren(region, content);
  } finally {
    depth--;
  }

  for (const el of scrollers(region)) {
    const at = scrolls.get(el.dataset.keepScroll!);
    // Setting a scroll position forces a layout; a fresh or emptied element is at 0 already.
    if (!at || (at.top === 0 && at.left === 0)) continue;
    el.scrollTop = at.top;
    el.scrollLeft = at.left;
  }
  const next = keep ? findKept(region, keep) : null;
  if (next) {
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
  refreshFloatingAnchor();
}
