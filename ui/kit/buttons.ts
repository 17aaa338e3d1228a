// Buttons: labelled, icon-only and toolbar forms, with a disabled reason and a busy state.
import "./css/buttons.css";
import { h } from "./h";
import { icon, type IconName } from "./icons";
import { keyCap } from "./display";

/** False or absent: enabled. True: disabled. A text: disabled, and the text is the tooltip. */
export type Disabled = boolean | string | undefined;

export const isDisabled = (disabled: Disabled): boolean => disabled !== undefined && disabled !== false;

/** The tooltip that says why a control is disabled, if it says. */
export const disabledReason = (disabled: Disabled): string | undefined =>
  typeof disabled === "string" ? disabled : undefined;

interface Common {
  /** Tooltip of the enabled button. */
  title?: string;
  disabled?: Disabled;
  onClick?: (e: MouseEvent) => void;
  /** Stable name that keeps focus on this button across rebuilds. */
  keep?: string;
  /** Pressed (toggle) state, announced to assistive technology. */
  pressed?: boolean;
  autofocus?: boolean;
  class?: string;
  id?: string;
}

export interface ButtonOptions extends Common {
  label: string;
  icon?: IconName;
  variant?: "plain" | "accent" | "warning" | "danger";
  size?: "xs" | "md";
  primary?: boolean;
  full?: boolean;
}

export interface IconButtonOptions extends Common {
  icon: IconName;
  /** Accessible name and tooltip. */
  label: string;
  size?: "sm" | "xs";
}

export interface ToolButtonOptions extends Common {
  icon: IconName;
  label: string;
  /** Key shown as a key cap and named in the tooltip. */
  key?: string;
}

function base(opts: Common, cls: (string | false | undefined)[], tooltip: string | undefined): HTMLButtonElement {
  return h("button", {
    type: "button",
    class: [...cls, opts.class],
    id: opts.id,
    title: disabledReason(opts.disabled) ?? tooltip,
    disabled: isDisabled(opts.disabled),
    "data-autofocus": opts.autofocus,
    "aria-pressed": opts.pressed,
    "data-keep": opts.keep,
    on: opts.onClick ? { click: opts.onClick } : undefined,
  });
}

export function button(opts: ButtonOptions): HTMLButtonElement {
  const variant = opts.primary ? "primary" : (opts.variant ?? "plain");
  const el = base(
    opts,
    ["btn", `btn-${variant}`, opts.size && `btn-${opts.size}`, opts.full && "btn-full"],
    opts.title,
  );
  if (opts.icon) el.append(icon(opts.icon, 12));
  el.append(h("span", { class: "btn-label" }, opts.label));
  return el;
}

export const primaryButton = (opts: Omit<ButtonOptions, "primary" | "variant">): HTMLButtonElement =>
  button({ ...opts, primary: true });

export function iconButton(opts: IconButtonOptions): HTMLButtonElement {
  const el = base(opts, ["icon-btn", opts.size && `icon-btn-${opts.size}`], opts.label);
  el.setAttribute("aria-label", opts.label);
  el.append(icon(opts.icon, opts.size === "xs" ? 12 : 14));
  return el;
}

export function toolButton(opts: ToolButtonOptions): HTMLButtonElement {
  const tooltip = opts.key ? `${opts.label} (${opts.key})` : opts.label;
  const el = base(opts, ["tool-btn"], tooltip);
  el.append(icon(opts.icon), h("span", { class: "btn-label" }, opts.label));
  if (opts.key) el.append(keyCap(opts.key));
  return el;
}

/**
 * Shows `text` with the button's icon spinning, faded and deaf to the pointer.
 * Returns the function that puts the earlier content back.
 */
export function setBusy(el: HTMLButtonElement, text: string): () => void {
  const earlier = [...el.childNodes];
  const spinner = (el.querySelector("svg.ic")?.cloneNode(true) as SVGElement | undefined) ?? icon("refresh", 12);
  spinner.classList.add("spin");
  el.replaceChildren(spinner, h("span", { class: "btn-label" }, text));
  el.classList.add("busy");
  el.setAttribute("aria-busy", "true");
  let restored = false;
  return () => {
    if (restored) return;
    restored = true;
    el.replaceChildren(...earlier);
    el.classList.remove("busy");
    el.removeAttribute("aria-busy");
  };
}
