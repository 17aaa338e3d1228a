// Modal dialogs: centred on a dimmed backdrop, stacked, focus trapped inside the
// topmost one and given back on closing.
import "./css/modal.css";
import { t } from "../i18n";
import { iconButton } from "./buttons";
import { h, type Child } from "./h";
import { draw, mount } from "./mount";
import { icon, type IconName } from "./icons";
import { closeFloating } from "./floating";
import { cycleFocus, focusables, liveElement } from "./live";
import { modalStack, topModal, type OpenModal } from "./stack";
import { uid } from "./uid";

export type DialogTone = "plain" | "info" | "ok" | "warn" | "danger";

export interface ModalOptions {
  title: string;
  description?: string;
  /** Shown in a tile tinted by `tone`. */
  icon?: IconName;
  tone?: DialogTone;
  /** Accessible name and tooltip of the close button; "Close (Esc)" by default. */
  closeLabel?: string;
  body?: Child;
  /** The actions row, bottom right. */
  actions?: Child;
  /** Where focus goes on closing when the element focused before opening is gone. */
  returnTo?: HTMLElement | null;
  onClose?: () => void;
  /** Width in px instead of the usual 440. */
  width?: number;
  class?: string;
}

export interface ModalHandle {
  readonly dialog: HTMLElement;
  /** The body, a region of its own: callers may draw it again in place. */
  readonly body: HTMLElement;
  /** New texts for the head, e.g. after a language change. */
  retitle(texts: { title: string; description?: string; closeLabel: string }): void;
  close(): void;
}

const TEXT_FIELDS =
  'input:not([type]), input[type="text"], input[type="search"], input[type="number"], textarea';

function initialFocus(dialog: HTMLElement, close: HTMLElement): HTMLElement {
  const marked = dialog.querySelector<HTMLElement>("[autofocus], [data-autofocus]");
  if (marked) return marked;
  const field = [...dialog.querySelectorAll<HTMLInputElement>(TEXT_FIELDS)].find((f) => !f.disabled && !f.readOnly);
  return field ?? dialog.querySelector<HTMLElement>(".dialog-actions .btn-primary:not(:disabled)") ?? close;
}

function onKey(e: KeyboardEvent): void {
  const top = topModal();
  if (!top || e.defaultPrevented) return;
  if (e.key === "Escape") {
    e.preventDefault();
    // A menu or popover open inside the dialog goes first.
    if (!closeFloating(true)) top.close();
  } else if (e.key === "Tab" && !e.ctrlKey && !e.altKey) {
    e.preventDefault();
    cycleFocus(top.dialog, e.shiftKey);
  }
}

let listening = false;

export function openModal(opts: ModalOptions): ModalHandle {
  closeFloating();
  if (!listening) {
    document.addEventListener("keydown", onKey);
    listening = true;
  }
  const before = document.activeElement;
  const id = uid("kit-dlg");
  const tone = opts.tone ?? "plain";
  const layer = mount(
    h(
      "div",
      { class: "modal-layer", style: { "z-index": `calc(var(--z-modal) + ${modalStack.length})` } },
      h(
        "div",
        {
          class: ["dialog", opts.class],
          role: "dialog",
          "aria-modal": "true",
          "aria-labelledby": `${id}-t`,
          "aria-describedby": opts.description ? `${id}-d` : undefined,
          style: opts.width ? { width: `min(${opts.width}px, calc(100vw - 32px))` } : undefined,
        },
        h(
          "div",
          { class: "dialog-head" },
          opts.icon && h("div", { class: ["dialog-tile", `tone-${tone}`] }, icon(opts.icon, 16)),
          h(
            "div",
            { class: "dialog-titles" },
            h("h2", { class: "dialog-title", id: `${id}-t` }, opts.title),
            opts.description && h("p", { class: "dialog-desc", id: `${id}-d` }, opts.description),
          ),
          iconButton({ icon: "x", label: opts.closeLabel ?? t("close"), size: "sm", class: "dialog-close", onClick: () => entry.close() }),
        ),
        h("div", { class: "dialog-body" }),
        opts.actions !== undefined && h("div", { class: "dialog-actions" }),
      ),
    ),
  );
  const dialog = layer.querySelector<HTMLElement>(".dialog")!;
  const body = dialog.querySelector<HTMLElement>(".dialog-body")!;
  const title = dialog.querySelector<HTMLElement>(".dialog-title")!;
  const description = dialog.querySelector<HTMLElement>(".dialog-desc");
  const closeBtn = dialog.querySelector<HTMLElement>(".dialog-close")!;
  // Body and actions are regions of their own, so callers can draw them again in place.
  draw(body, opts.body);
  const actions = dialog.querySelector(".dialog-actions");
  if (actions) draw(actions, opts.actions);
  layer.addEventListener("pointerdown", (e) => {
    if (e.target === layer && topModal() === entry) entry.close();
  });

  let closed = false;
  const entry: OpenModal = {
    layer,
    dialog,
    close() {
      if (closed) return;
      closed = true;
      const wasTop = topModal() === entry;
      if (wasTop) closeFloating();
      modalStack.splice(modalStack.indexOf(entry), 1);
      layer.remove();
      opts.onClose?.();
      if (!wasTop) return;
      const below = topModal();
      const target =
        liveElement(before) ?? liveElement(opts.returnTo) ?? (below ? (focusables(below.dialog)[0] ?? null) : null);
      target?.focus({ preventScroll: true });
    },
  };
  modalStack.push(entry);
  document.body.append(layer);
  initialFocus(dialog, closeBtn).focus({ preventScroll: true });
  const retitle: ModalHandle["retitle"] = (texts) => {
    title.textContent = texts.title;
    if (description && texts.description !== undefined) description.textContent = texts.description;
    closeBtn.title = texts.closeLabel;
    closeBtn.setAttribute("aria-label", texts.closeLabel);
  };
  return { dialog, body, retitle, close: entry.close };
}
