// An element remembered across renders (a menu's anchor, the element focused before a
// dialog) may have been replaced when what held it changed shape: it is found again by
// its id or its data-control name.

export function findControl(scope: ParentNode, name: string): HTMLElement | null {
  for (const el of scope.querySelectorAll<HTMLElement>("[data-control]")) {
    if (el.dataset.control === name) return el;
  }
  return null;
}

/** The element itself while it is in the document, else its successor, else null. */
export function liveElement(el: Element | null | undefined): HTMLElement | null {
  if (!(el instanceof HTMLElement) || el === el.ownerDocument.body) return null;
  if (el.isConnected) return el;
  if (el.id) return el.ownerDocument.getElementById(el.id);
  return el.dataset.control ? findControl(el.ownerDocument, el.dataset.control) : null;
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
