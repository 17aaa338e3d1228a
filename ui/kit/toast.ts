// Toasts: one on screen at a time, the others waiting in order; a toast whose key is
// already on screen or waiting is not shown twice. An action may hold only while some
// condition does: it is withdrawn for good the moment that condition fails.
import "./css/toast.css";
import { button } from "./buttons";
import { mount } from "./mount";
import { h } from "./h";
import { icon, type IconName } from "./icons";
import { motionMs } from "./motion";

export type ToastTone = "ok" | "warn" | "bad";

/** Something that holds or not, and tells its listeners whenever it may have changed. */
export interface ToastCondition {
  holds(): boolean;
  subscribe(listener: () => void): () => void;
}

export interface ToastAction {
  label: string;
  run: () => void;
  /** The action is offered only while this holds; once it fails the action is gone. */
  offeredWhile?: ToastCondition;
}

export interface ToastOptions {
  tone?: ToastTone;
  icon?: IconName;
  action?: ToastAction;
  /** Tells toasts apart; the message by default. */
  key?: string;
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
  key: string;
  message: string;
  opts: ToastOptions;
  /** The action still offered; undefined once withdrawn (or when there was none). */
  action?: ToastAction;
  actionEl?: HTMLElement;
  stopWatching?: () => void;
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
    const key = opts.key ?? message;
    const same = [this.shown, ...this.waiting].find((e) => e && !e.leaving && e.key === key);
    if (same) return same.handle;
    const entry: Entry = {
      key,
      message,
      opts,
      handle: { dismiss: () => this.dismiss(entry) },
      hovered: false,
      focused: false,
      leaving: false,
    };
    this.offer(entry, opts.action);
    this.waiting.push(entry);
    if (this.waiting.length > MAX_WAITING) this.unwatch(this.waiting.shift()!);
    if (!this.shown) this.next();
    return entry.handle;
  }

  private next(): void {
    const entry = this.waiting.shift();
    this.shown = entry ?? null;
    if (!entry) return;
    const { tone } = entry.opts;
    const { action } = entry;
    const el: HTMLElement = mount(h(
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
            if (e.currentTarget.contains(e.relatedTarget as Node | null)) return;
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
    ));
    if (action) {
      entry.actionEl = mount<HTMLButtonElement>(button({
        label: action.label,
        variant: "accent",
        size: "xs",
        onClick: () => {
          if (action.offeredWhile && !action.offeredWhile.holds()) {
            this.withdraw(entry);
            return;
          }
          this.unwatch(entry);
          try {
            action.run();
          } finally {
            this.dismiss(entry);
          }
        },
      }));
      el.append(entry.actionEl);
    }
    entry.el = el;
    const column = this.column();
    column.append(el);
    this.arm(entry, action ? TOAST_ACTION_MS : TOAST_MS);
  }

  /** Offers `action` on the toast, for as long as its condition holds. */
  private offer(entry: Entry, action: ToastAction | undefined): void {
    const condition = action?.offeredWhile;
    if (condition && !condition.holds()) return;
    entry.action = action;
    if (condition) {
      entry.stopWatching = condition.subscribe(() => {
        if (!condition.holds()) this.withdraw(entry);
      });
    }
  }

  /** Takes the action off the toast for good; the message stays for the rest of its time. */
  private withdraw(entry: Entry): void {
    this.unwatch(entry);
    entry.action = undefined;
    const actionEl = entry.actionEl;
    if (!actionEl) return;
    entry.actionEl = undefined;
    // Blurring first lets the toast see focus leave, so its timer starts again.
    if (actionEl.contains(actionEl.ownerDocument.activeElement)) actionEl.blur();
    actionEl.remove();
  }

  private unwatch(entry: Entry): void {
    entry.stopWatching?.();
    entry.stopWatching = undefined;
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
    this.unwatch(entry);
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
    column = document.createElement("div");
    column.id = "toasts";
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

/** Shows a toast; its key is its message unless given. */
export const toast = (message: string, opts?: ToastOptions): ToastHandle => toaster.show(message, opts);
