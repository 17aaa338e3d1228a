// The one open menu or popover: placement next to its anchor, closing on an outside
// press, the anchor (and the list row holding it) marked while open, and popovers.
import "./css/menu.css";
import { h, type Child } from "./h";
import { mount } from "./mount";
import { cycleFocus, focusables, liveElement } from "./live";
import { placeFloating } from "./place";
import { topModal } from "./stack";

export interface FloatingOptions {
  /** Align to the anchor's left edge (start, the default) or its right edge (end). */
  align?: "start" | "end";
  onClose?: () => void;
}

interface Open {
  el: HTMLElement;
  anchor: HTMLElement;
  close(returnFocus: boolean): void;
}

let open: Open | null = null;

export const floatingOpen = (): boolean => open !== null;

/** Whether `anchor` (or the element it replaced) holds the open menu or popover. */
export const isFloatingAnchor = (anchor: Element): boolean =>
  open !== null && (open.anchor === anchor || liveElement(open.anchor) === anchor);

/** Closes the open menu or popover, if any; `returnFocus` puts focus back on its anchor. */
export function closeFloating(returnFocus = false): boolean {
  if (!open) return false;
  open.close(returnFocus);
  return true;
}

function mark(anchor: HTMLElement, on: boolean): void {
  anchor.setAttribute("aria-expanded", String(on));
  anchor.closest(".row")?.toggleAttribute("data-menu-open", on);
}

/** Shows `el` as the open floating element next to `anchor`, closing any other. */
export function showFloating(anchor: HTMLElement, el: HTMLElement, opts: FloatingOptions = {}): void {
  closeFloating();
  const doc = anchor.ownerDocument;
  const win = doc.defaultView ?? globalThis;
  // Inside a dialog the menu joins the dialog's layer, so it sits above it and in its focus trap.
  const host = topModal()?.layer ?? doc.body;
  el.style.left = "0px";
  el.style.top = "0px";
  el.style.visibility = "hidden";
  // Measured at full size: the opening animation starts scaled down.
  el.style.animation = "none";
  host.append(el);
  const size = el.getBoundingClientRect();
  const at = placeFloating(
    anchor.getBoundingClientRect(),
    { width: size.width, height: size.height },
    { width: win.innerWidth, height: win.innerHeight },
    opts.align,
  );
  el.style.left = `${at.left}px`;
  el.style.top = `${at.top}px`;
  if (at.maxHeight !== undefined) {
    el.style.maxHeight = `${at.maxHeight}px`;
    el.style.overflowY = "auto";
  }
  el.style.visibility = "";
  el.style.animation = "";
  el.classList.toggle("above", at.above);

  const onPress = (e: Event): void => {
    const target = e.target as Node;
    if (!el.contains(target) && !state.anchor.contains(target)) state.close(false);
  };
  const onResize = (): void => state.close(false);
  // The press that opened the menu is still being handled: start watching after it.
  const arm = setTimeout(() => doc.addEventListener("pointerdown", onPress, true), 0);
  win.addEventListener("resize", onResize);

  const state: Open = {
    el,
    anchor,
    close(returnFocus) {
      if (open !== state) return;
      open = null;
      clearTimeout(arm);
      doc.removeEventListener("pointerdown", onPress, true);
      win.removeEventListener("resize", onResize);
      el.remove();
      mark(state.anchor, false);
      opts.onClose?.();
      if (returnFocus) focusAfterClosing(state.anchor);
    },
  };
  open = state;
  mark(anchor, true);
}

/** Back to the anchor, unless it lies under an open dialog: then into that dialog. */
function focusAfterClosing(anchor: HTMLElement): void {
  const target = liveElement(anchor);
  const top = topModal();
  const inReach = !top || (target !== null && top.layer.contains(target));
  (inReach ? target : (focusables(top.dialog)[0] ?? null))?.focus({ preventScroll: true });
}

/** After a render the anchor may be gone or a new element: follow it, or close when it is gone. */
export function refreshFloatingAnchor(): void {
  if (!open || open.anchor.isConnected) return;
  const next = liveElement(open.anchor);
  if (!next) {
    open.close(false);
    return;
  }
  open.anchor = next;
  mark(next, true);
}

export interface PopoverOptions extends FloatingOptions {
  /** Accessible name of the popover. */
  label: string;
  class?: string;
}

/** Opens a popover holding `content`; a second call on the same anchor closes it. */
export function openPopover(anchor: HTMLElement, content: Child, opts: PopoverOptions): HTMLElement | null {
  if (isFloatingAnchor(anchor)) {
    closeFloating(true);
    return null;
  }
  const el: HTMLElement = mount(h(
    "div",
    {
      class: ["popover", opts.class],
      role: "dialog",
      "aria-label": opts.label,
      tabIndex: -1,
      on: {
        keydown: (e) => {
          if (e.defaultPrevented) return;
          if (e.key === "Escape") {
            e.preventDefault();
            closeFloating(true);
          } else if (e.key === "Tab" && !e.ctrlKey && !e.altKey) {
            // The open popover is the top layer: focus stays in it until it closes.
            e.preventDefault();
            cycleFocus(el, e.shiftKey);
          }
        },
      },
    },
    content,
  ));
  showFloating(anchor, el, opts);
  (focusables(el)[0] ?? el).focus({ preventScroll: true });
  return el;
}
