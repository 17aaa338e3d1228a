// Display pieces: status dot, chip, pill, key cap, folding card, notice and empty state.
import "./css/display.css";
import { h, type Child, type El } from "./h";
import { icon, type IconName } from "./icons";

export type DotKind = "ok" | "warn" | "sync" | "lost" | "idle";

const PULSE_MS = 1200;

/**
 * A pulsing dot starts in phase with the clock, so one made anew at a progress step goes on
 * pulsing instead of starting over; a dot that stays keeps its style, so renders restyle nothing.
 */
const inPhase = (dot: HTMLElement): void => {
  if (dot.style.animationDelay === "") dot.style.animationDelay = `${-(Date.now() % PULSE_MS)}ms`;
};
const steady = (dot: HTMLElement): void => {
  if (dot.style.animationDelay !== "") dot.style.animationDelay = "";
};

export const statusDot = (kind: DotKind): El =>
  h("span", { class: ["dot", `dot-${kind}`], "aria-hidden": "true", ref: kind === "sync" ? inPhase : steady });

export interface ChipOptions {
  text: Child;
  tone?: "quiet" | "info" | "warn" | "accent" | "mono";
  dot?: DotKind;
  icon?: IconName;
  title?: string;
}

export const chip = (opts: ChipOptions): El =>
  h(
    "span",
    { class: ["chip", `chip-${opts.tone ?? "quiet"}`], title: opts.title },
    opts.dot && statusDot(opts.dot),
    opts.icon && icon(opts.icon, 12),
    opts.text,
  );

/** A small count badge. */
export const pill = (count: number | string, title?: string): El => h("span", { class: "pill", title }, String(count));

export const keyCap = (key: string, title?: string): El => h("kbd", { class: "kcap", title }, key);

export interface CardOptions {
  /** The card's name, unique in the window: its body's id, the same at every render. */
  id: string;
  title: string;
  summary?: Child;
  /** Extra content at the right of the head (outside the folding button). */
  extra?: Child;
  body: Child;
  /** Cards open unfolded unless asked otherwise. */
  folded?: boolean;
  onToggle?: (folded: boolean) => void;
  control?: string;
  class?: string;
}

export function card(opts: CardOptions): El {
  const bodyId = `card-${opts.id}`;
  // The fold is the element's own until the caller tells otherwise: a render that keeps
  // `folded` as it was leaves what the user toggled.
  const toggle = (e: MouseEvent & { currentTarget: HTMLButtonElement }): void => {
    const head = e.currentTarget;
    const root = head.closest(".card")!;
    const body = root.querySelector<HTMLElement>(":scope > .card-body")!;
    const folded = !body.hidden;
    body.hidden = folded;
    head.setAttribute("aria-expanded", String(!folded));
    root.classList.toggle("folded", folded);
    opts.onToggle?.(folded);
  };
  return h(
    "section",
    { class: ["card", opts.folded && "folded", opts.class] },
    h(
      "div",
      { class: "card-head" },
      h(
        "button",
        {
          type: "button",
          class: "card-toggle",
          "aria-expanded": !opts.folded,
          "aria-controls": bodyId,
          "data-control": opts.control,
          on: { click: toggle },
        },
        icon("chev", 12, "card-chev"),
        h("span", { class: "card-title" }, opts.title),
        opts.summary !== undefined && h("span", { class: "card-summary" }, opts.summary),
      ),
      opts.extra !== undefined && h("div", { class: "card-extra" }, opts.extra),
    ),
    h("div", { class: "card-body", id: bodyId, hidden: !!opts.folded }, opts.body),
  );
}

export type NoticeTone = "plain" | "info" | "warn" | "danger";
const noticeIcons: Record<NoticeTone, IconName> = { plain: "info", info: "info", warn: "warn", danger: "warn" };

export const notice = (opts: { tone?: NoticeTone; icon?: IconName; text: Child }): El => {
  const tone = opts.tone ?? "plain";
  return h(
    "div",
    { class: ["notice", `notice-${tone}`], role: tone === "danger" ? "alert" : undefined },
    icon(opts.icon ?? noticeIcons[tone]),
    h("div", { class: "notice-text" }, opts.text),
  );
};

/** `actions`: what the empty place offers to do, under its text. */
export const emptyState = (opts: { icon: IconName; title: string; text?: Child; actions?: Child }): El =>
  h(
    "div",
    { class: "empty" },
    h("div", { class: "empty-icon" }, icon(opts.icon, 16)),
    h("div", { class: "empty-title" }, opts.title),
    opts.text !== undefined && h("div", { class: "empty-text" }, opts.text),
    opts.actions,
  );
