// Buttons: labelled, icon-only and toolbar forms, with a disabled reason and a busy state.
import "./css/buttons.css";
import { h, type Child, type El } from "./h";
import { icon, type IconName } from "./icons";
import { keyCap } from "./display";
import { mount } from "./mount";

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
  /** Names the button (data-control), for focus moves and tests. */
  control?: string;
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

function base(opts: Common, cls: (string | false | undefined)[], tooltip: string | undefined, ...children: Child[]): El {
  return h(
    "button",
    {
      type: "button",
      class: [...cls, opts.class],
      id: opts.id,
      title: disabledReason(opts.disabled) ?? tooltip,
      disabled: isDisabled(opts.disabled),
      "data-autofocus": opts.autofocus,
      "aria-pressed": opts.pressed,
      "data-control": opts.control,
      on: opts.onClick ? { click: opts.onClick } : undefined,
    },
    ...children,
  );
}

export function button(opts: ButtonOptions): El {
  const variant = opts.primary ? "primary" : (opts.variant ?? "plain");
  return base(
    opts,
    ["btn", `btn-${variant}`, opts.size && `btn-${opts.size}`, opts.full && "btn-full"],
    opts.title,
    opts.icon && icon(opts.icon, 12),
    h("span", { class: "btn-label" }, opts.label),
  );
}

export const primaryButton = (opts: Omit<ButtonOptions, "primary" | "variant">): El => button({ ...opts, primary: true });

export const iconButton = (opts: IconButtonOptions): El =>
  h(
    "button",
    {
      type: "button",
      class: ["icon-btn", opts.size && `icon-btn-${opts.size}`, opts.class],
      id: opts.id,
      title: disabledReason(opts.disabled) ?? opts.label,
      disabled: isDisabled(opts.disabled),
      "data-autofocus": opts.autofocus,
      "aria-pressed": opts.pressed,
      "aria-label": opts.label,
      "data-control": opts.control,
      on: opts.onClick ? { click: opts.onClick } : undefined,
    },
    icon(opts.icon, opts.size === "xs" ? 12 : 14),
  );

export function toolButton(opts: ToolButtonOptions): El {
  const tooltip = opts.key ? `${opts.label} (${opts.key})` : opts.label;
  return base(
    opts,
    ["tool-btn"],
    tooltip,
    icon(opts.icon),
    h("span", { class: "btn-label" }, opts.label),
    opts.key && keyCap(opts.key),
  );
}

/**
 * Shows `text` with the button's icon spinning, faded and deaf to the pointer.
 * Returns the function that puts the earlier content back.
 */
export function setBusy(el: HTMLButtonElement, text: string): () => void {
  const earlier = [...el.childNodes];
  const spinner = (el.querySelector("svg.ic")?.cloneNode(true) as SVGElement | undefined) ?? mount<SVGElement>(icon("refresh", 12));
  spinner.classList.add("spin");
  const label = el.ownerDocument.createElement("span");
  label.className = "btn-label";
  label.textContent = text;
  el.replaceChildren(spinner, label);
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
