// Switch: a checkbox with the switch role, drawn as a 30 × 17 px track.
import "./css/controls.css";
import { disabledReason, isDisabled, type Disabled } from "./buttons";
import { h } from "./h";

export interface SwitchOptions {
  checked: boolean;
  label: string;
  /** False: the label is only the accessible name. */
  showLabel?: boolean;
  onChange: (checked: boolean) => void;
  disabled?: Disabled;
  keep?: string;
}

export function toggleSwitch(opts: SwitchOptions): HTMLLabelElement {
  const shown = opts.showLabel ?? true;
  const input = h("input", {
    type: "checkbox",
    role: "switch",
    checked: opts.checked,
    disabled: isDisabled(opts.disabled),
    "aria-label": shown ? undefined : opts.label,
    "data-keep": opts.keep,
    on: { change: () => opts.onChange(input.checked) },
  });
  return h(
    "label",
    { class: ["switch", input.disabled && "disabled"], title: disabledReason(opts.disabled) },
    input,
    h("span", { class: "switch-track", "aria-hidden": "true" }),
    shown && h("span", { class: "switch-label" }, opts.label),
  );
}
