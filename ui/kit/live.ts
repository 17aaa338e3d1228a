// Views rebuild their elements on every change, so an element remembered across a render
// (a menu's anchor, the element focused before a dialog) is found again by its stable
// name: its id or its data-keep name.

export function findKept(scope: ParentNode, name: string): HTMLElement | null {
  for (const el of scope.querySelectorAll<HTMLElement>("[data-keep]")) {
    if (el.dataset.keep === name) return el;
  }
  return null;
}

/** The element itself while it is in the document, else its rebuilt successor, else null. */
export function liveElement(el: Element | null | undefined): HTMLElement | null {
  if (!(el instanceof HTMLElement) || el === el.ownerDocument.body) return null;
  if (el.isConnected) return el;
  if (el.id) return el.ownerDocument.getElementById(el.id);
  return el.dataset.keep ? findKept(el.ownerDocument, el.dataset.keep) : null;
}

const FOCUSABLE =
  'a[href], button, input:not([type="hidden"]), select, textarea, [tabindex], [contenteditable="true"]';

/** Moves focus to the next (or previous) element reachable with Tab inside `root`, wrapping around. */
export function cycleFocus(root: ParentNode, backwards: boolean): void {
  const list = focusables(root);
  if (list.length === 0) return;
  // The focused element, not a key event's target: a menu closed by this Tab has handed focus back to its anchor.
  const at = list.indexOf(document.activeElement as HTMLElement);
  const next = backwards ? (at <= 0 ? list.length - 1 : at - 1) : (at + 1) % list.length;
  list[next]!.focus();
}

/** Enabled, visible elements reachable with Tab, in document order. */
export function focusables(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (el) =>
      el.tabIndex >= 0 &&
      !(el as HTMLButtonElement).disabled &&
      !el.closest("[hidden], [inert]") &&
      (typeof el.checkVisibility !== "function" || el.checkVisibility({ visibilityProperty: true })),
  );
}
