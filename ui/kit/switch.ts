// Switch: a checkbox with the switch role, drawn as a 30 × 17 px track.
import "./css/controls.css";
import { disabledReason, isDisabled, type Disabled } from "./buttons";
import { h, type El } from "./h";

export interface SwitchOptions {
  checked: boolean;
  label: string;
  /** False: the label is only the accessible name. */
  showLabel?: boolean;
  onChange: (checked: boolean) => void;
  disabled?: Disabled;
  control?: string;
}

export function toggleSwitch(opts: SwitchOptions): El {
  const shown = opts.showLabel ?? true;
  const disabled = isDisabled(opts.disabled);
  const input = h("input", {
    type: "checkbox",
    role: "switch",
    checked: opts.checked,
    disabled,
    "aria-label": shown ? undefined : opts.label,
    "data-control": opts.control,
    on: { change: (e) => opts.onChange(e.currentTarget.checked) },
  });
  return h(
    "label",
    { class: ["switch", disabled && "disabled"], title: disabledReason(opts.disabled) },
    input,
    h("span", { class: "switch-track", "aria-hidden": "true" }),
    shown && h("span", { class: "switch-label" }, opts.label),
  );
}
