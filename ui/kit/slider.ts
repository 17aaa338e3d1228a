// Slider row: label, range slider and a number box (with an optional unit).
import "./css/controls.css";
import { h } from "./h";
import { parseDecimal, showDecimal, snapToStep, stepDecimals } from "./number";
import { rebuilding } from "./rebuild";
import { uid } from "./uid";

export interface SliderOptions {
  label: string;
  min: number;
  max: number;
  step?: number;
  value: number;
  unit?: string;
  /** Each value while the slider is dragged. */
  onInput?: (value: number) => void;
  /** The final value: on release, or a number typed into the box. */
  onChange: (value: number) => void;
  disabled?: boolean;
  /** Stable name: the slider keeps `${keep}`, the box `${keep}:box`. */
  keep?: string;
}

/**
 * What the box makes of a typed text: null to revert, else the value clamped to
 * [min, max] and snapped to the step grid counted from min.
 */
export function sliderEntry(text: string, opts: Pick<SliderOptions, "min" | "max" | "step">): number | null {
  const typed = parseDecimal(text);
  return typed === null ? null : snapToStep(typed, opts.min, opts.max, opts.step ?? 1);
}

export function sliderRow(opts: SliderOptions): HTMLElement {
  const step = opts.step ?? 1;
  const show = (v: number): string => showDecimal(v, stepDecimals(step));
  let value = opts.value;
  const fill = (v: number): string => `${((v - opts.min) / (opts.max - opts.min || 1)) * 100}%`;
  const id = uid("kit-slider");

  const range = h("input", {
    type: "range",
    class: "slider",
    id,
    min: String(opts.min),
    max: String(opts.max),
    step: String(step),
    value: String(value),
    disabled: !!opts.disabled,
    style: { "--fill": fill(value) },
    "data-keep": opts.keep,
    on: {
      input: () => {
        value = Number(range.value);
        range.style.setProperty("--fill", fill(value));
        box.value = show(value);
        opts.onInput?.(value);
      },
      change: () => opts.onChange(Number(range.value)),
    },
  });

  const commit = (): void => {
    if (rebuilding() || box.value === show(value)) return;
    const entered = sliderEntry(box.value, opts);
    if (entered !== null) {
      value = entered;
      range.value = String(value);
      range.style.setProperty("--fill", fill(value));
    }
    box.value = show(value);
    if (entered !== null) opts.onChange(value);
  };

  const box = h("input", {
    type: "text",
    class: "num-input",
    inputMode: "decimal",
    value: show(value),
    disabled: !!opts.disabled,
    spellcheck: false,
    "aria-label": opts.label,
    "data-keep": opts.keep && `${opts.keep}:box`,
    "data-draft": true,
    on: {
      change: commit,
      keydown: (e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          commit();
        } else if (e.key === "Escape") {
          e.preventDefault();
          box.value = show(value);
          box.blur();
        }
      },
    },
  });

  return h(
    "div",
    { class: ["slider-row", opts.disabled && "disabled"] },
    h("label", { class: "slider-label", htmlFor: id }, opts.label),
    range,
    h("span", { class: "num-box" }, box, opts.unit && h("span", { class: "unit" }, opts.unit)),
  );
}
