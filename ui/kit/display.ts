// Display pieces: status dot, chip, pill, key cap, folding card, notice and empty state.
import "./css/display.css";
import { h, type Child } from "./h";
import { icon, type IconName } from "./icons";
import { uid } from "./uid";

export type DotKind = "ok" | "warn" | "sync" | "lost" | "idle";

const PULSE_MS = 1200;

/**
 * A pulsing dot is in phase with the clock, so one rebuilt at every progress step keeps
 * pulsing instead of starting over.
 */
export const statusDot = (kind: DotKind): HTMLSpanElement =>
  h("span", {
    class: ["dot", `dot-${kind}`],
    "aria-hidden": "true",
    style: kind === "sync" ? { "animation-delay": `${-(Date.now() % PULSE_MS)}ms` } : undefined,
  });

export interface ChipOptions {
  text: Child;
  tone?: "quiet" | "info" | "warn" | "accent" | "mono";
  dot?: DotKind;
  icon?: IconName;
  title?: string;
}

export const chip = (opts: ChipOptions): HTMLSpanElement =>
  h(
    "span",
    { class: ["chip", `chip-${opts.tone ?? "quiet"}`], title: opts.title },
    opts.dot && statusDot(opts.dot),
    opts.icon && icon(opts.icon, 12),
    opts.text,
  );

/** A small count badge. */
export const pill = (count: number | string): HTMLSpanElement => h("span", { class: "pill" }, String(count));

export const keyCap = (key: string): HTMLElement => h("kbd", { class: "kcap" }, key);

export interface CardOptions {
  title: string;
  summary?: Child;
  /** Extra content at the right of the head (outside the folding button). */
  extra?: Child;
  body: Child;
  /** Cards open unfolded unless asked otherwise. */
  folded?: boolean;
  onToggle?: (folded: boolean) => void;
  keep?: string;
  class?: string;
}

export function card(opts: CardOptions): HTMLElement {
  const bodyId = uid("kit-card");
  const body = h("div", { class: "card-body", id: bodyId, hidden: !!opts.folded }, opts.body);
  const head = h(
    "button",
    {
      type: "button",
      class: "card-toggle",
      "aria-expanded": !opts.folded,
      "aria-controls": bodyId,
      "data-keep": opts.keep,
      on: {
        click: () => {
          const folded = !body.hidden;
          body.hidden = folded;
          head.setAttribute("aria-expanded", String(!folded));
          root.classList.toggle("folded", folded);
          opts.onToggle?.(folded);
        },
      },
    },
    icon("chev", 12, "card-chev"),
    h("span", { class: "card-title" }, opts.title),
    opts.summary !== undefined && h("span", { class: "card-summary" }, opts.summary),
  );
  const root = h(
    "section",
    { class: ["card", opts.folded && "folded", opts.class] },
    h("div", { class: "card-head" }, head, opts.extra !== undefined && h("div", { class: "card-extra" }, opts.extra)),
    body,
  );
  return root;
}

export type NoticeTone = "plain" | "info" | "warn" | "danger";
const noticeIcons: Record<NoticeTone, IconName> = { plain: "info", info: "info", warn: "warn", danger: "warn" };

export const notice = (opts: { tone?: NoticeTone; icon?: IconName; text: Child }): HTMLDivElement => {
  const tone = opts.tone ?? "plain";
  return h(
    "div",
    { class: ["notice", `notice-${tone}`], role: tone === "danger" ? "alert" : undefined },
    icon(opts.icon ?? noticeIcons[tone]),
    h("div", { class: "notice-text" }, opts.text),
  );
};

export const emptyState = (opts: { icon: IconName; title: string; text?: Child }): HTMLDivElement =>
  h(
    "div",
    { class: "empty" },
    h("div", { class: "empty-icon" }, icon(opts.icon, 16)),
    h("div", { class: "empty-title" }, opts.title),
    opts.text !== undefined && h("div", { class: "empty-text" }, opts.text),
  );
