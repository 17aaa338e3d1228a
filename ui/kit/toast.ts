// Toasts: one on screen at a time, the others waiting in order; a message already on
// screen or waiting is not shown twice.
import "./css/toast.css";
import { button } from "./buttons";
import { h } from "./h";
import { icon, type IconName } from "./icons";
import { motionMs } from "./motion";

export type ToastTone = "ok" | "warn" | "bad";

export interface ToastOptions {
  tone?: ToastTone;
  icon?: IconName;
  action?: { label: string; run: () => void };
}

export interface ToastHandle {
  /** Removes the toast, whether on screen or waiting. */
  dismiss(): void;
}

const TOAST_MS = 4500;
const TOAST_ACTION_MS = 10_000;
const AFTER_HOVER_MS = 1800;
const AFTER_FOCUS_MS = 3000;
const FADE_MS = 200;
const MAX_WAITING = 5;

const toneIcons: Record<ToastTone, IconName> = { ok: "check", warn: "warn", bad: "warn" };

interface Entry {
  message: string;
  opts: ToastOptions;
  handle: ToastHandle;
  el?: HTMLElement;
  timer?: ReturnType<typeof setTimeout>;
  hovered: boolean;
  focused: boolean;
  leaving: boolean;
}

export class Toaster {
  private readonly waiting: Entry[] = [];
  private shown: Entry | null = null;

  /** `column` gives the element the toasts are shown in. */
  constructor(private readonly column: () => HTMLElement) {}

  show(message: string, opts: ToastOptions = {}): ToastHandle {
    const same = [this.shown, ...this.waiting].find((e) => e && !e.leaving && e.message === message);
    if (same) return same.handle;
    const entry: Entry = { message, opts, handle: { dismiss: () => this.dismiss(entry) }, hovered: false, focused: false, leaving: false };
    this.waiting.push(entry);
    if (this.waiting.length > MAX_WAITING) this.waiting.shift();
    if (!this.shown) this.next();
    return entry.handle;
  }

  private next(): void {
    const entry = this.waiting.shift();
    this.shown = entry ?? null;
    if (!entry) return;
    const { tone, action } = entry.opts;
    const el = h(
      "div",
      {
        class: ["toast", tone && `toast-${tone}`],
        on: {
          mouseenter: () => {
            entry.hovered = true;
            this.pause(entry);
          },
          mouseleave: () => {
            entry.hovered = false;
            if (!entry.focused) this.arm(entry, AFTER_HOVER_MS);
          },
          focusin: () => {
            entry.focused = true;
            this.pause(entry);
          },
          focusout: (e) => {
            if (el.contains(e.relatedTarget as Node | null)) return;
            entry.focused = false;
            if (!entry.hovered) this.arm(entry, AFTER_FOCUS_MS);
          },
          keydown: (e) => {
            if (e.key !== "Escape") return;
            e.preventDefault();
            this.dismiss(entry);
          },
        },
      },
      icon(entry.opts.icon ?? (tone ? toneIcons[tone] : "info")),
      h("span", { class: "toast-msg" }, entry.message),
      action &&
        button({
          label: action.label,
          variant: "accent",
          size: "xs",
          onClick: () => {
            try {
              action.run();
            } finally {
              this.dismiss(entry);
            }
          },
        }),
    );
    entry.el = el;
    const column = this.column();
    column.append(el);
    this.arm(entry, action ? TOAST_ACTION_MS : TOAST_MS);
  }

  private pause(entry: Entry): void {
    clearTimeout(entry.timer);
  }

  private arm(entry: Entry, ms: number): void {
    if (entry.leaving) return;
    clearTimeout(entry.timer);
    entry.timer = setTimeout(() => this.dismiss(entry), ms);
  }

  private dismiss(entry: Entry): void {
    const waitingAt = this.waiting.indexOf(entry);
    if (waitingAt >= 0) {
      this.waiting.splice(waitingAt, 1);
      return;
    }
    if (entry !== this.shown || entry.leaving) return;
    entry.leaving = true;
    clearTimeout(entry.timer);
    const el = entry.el!;
    const focused = el.ownerDocument.activeElement;
    if (focused instanceof HTMLElement && el.contains(focused)) focused.blur();
    el.classList.add("leaving");
    setTimeout(() => {
      el.remove();
      this.shown = null;
      this.next();
    }, motionMs(FADE_MS));
  }
}

/** The window's toast column: #toasts when the page has it, else one made on the fly. */
function toastColumn(): HTMLElement {
  let column = document.getElementById("toasts");
  if (!column) {
    column = h("div", { id: "toasts" });
    document.body.append(column);
  }
  if (!column.hasAttribute("aria-live")) {
    column.setAttribute("role", "status");
    column.setAttribute("aria-live", "polite");
    column.classList.add("toasts");
  }
  return column;
}

const toaster = new Toaster(toastColumn);

/** Shows a toast; its message is its key. */
export const toast = (message: string, opts?: ToastOptions): ToastHandle => toaster.show(message, opts);
