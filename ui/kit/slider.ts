// Slider row: label, range slider and a number box (with an optional unit).
import "./css/controls.css";
import { h, type El } from "./h";
import { leaveField } from "./leave-field";
import { parseDecimal, showDecimal, snapToStep, stepDecimals } from "./number";
import { uid } from "./uid";

export interface SliderOptions {
  label: string;
  min: number;
  max: number;
  step?: number;
  value: number;
  unit?: string;
  /** Each value while the slider is dragged, with the slider. */
  onInput?: (value: number, slider: HTMLInputElement) => void;
  /** The final value: on release, or a number typed into the box. */
  onChange: (value: number) => void;
  disabled?: boolean;
  /** Names the controls: the slider `${control}`, the box `${control}:box`. */
  control?: string;
}

/**
 * What the box makes of a typed text: null to revert, else the value clamped to
 * [min, max] and snapped to the step grid counted from min.
 */
export function sliderEntry(text: string, opts: Pick<SliderOptions, "min" | "max" | "step">): number | null {
  const typed = parseDecimal(text);
  return typed === null ? null : snapToStep(typed, opts.min, opts.max, opts.step ?? 1);
}

export function sliderRow(opts: SliderOptions): El {
  const step = opts.step ?? 1;
  const show = (v: number): string => showDecimal(v, stepDecimals(step));
  const fill = (v: number): string => `${((v - opts.min) / (opts.max - opts.min || 1)) * 100}%`;
  const id = opts.control ? `kit-slider-${opts.control}` : uid("kit-slider");
  const parts = (from: Element) => {
    const row = from.closest(".slider-row")!;
    return { range: row.querySelector<HTMLInputElement>("input.slider")!, box: row.querySelector<HTMLInputElement>("input.num-input")! };
  };
  // While dragging, the row follows the thumb before the caller hears of it.
  const follow = (range: HTMLInputElement, box: HTMLInputElement, v: number): void => {
    range.value = String(v);
    range.style.setProperty("--fill", fill(v));
    box.value = show(v);
  };

  const range = h("input", {
    type: "range",
    class: "slider",
    id,
    min: String(opts.min),
    max: String(opts.max),
    step: String(step),
    value: String(opts.value),
    disabled: !!opts.disabled,
    style: { "--fill": fill(opts.value) },
    "data-control": opts.control,
    on: {
      input: (e) => {
        const { range, box } = parts(e.currentTarget);
        const v = Number(range.value);
        follow(range, box, v);
        opts.onInput?.(v, range);
      },
      change: (e) => opts.onChange(Number(e.currentTarget.value)),
    },
  });

  // The slider holds the value the row last took, reported or not drawn again yet.
  const commit = (box: HTMLInputElement): void => {
    const { range } = parts(box);
    const current = Number(range.value);
    if (box.value === show(current)) return;
    const entered = sliderEntry(box.value, opts);
    follow(range, box, entered ?? current);
    if (entered !== null) opts.onChange(entered);
  };

  const box = h("input", {
    type: "text",
    class: "num-input",
    inputMode: "decimal",
    value: show(opts.value),
    disabled: !!opts.disabled,
    spellcheck: false,
    "aria-label": opts.label,
    "data-control": opts.control && `${opts.control}:box`,
    on: {
      change: (e) => commit(e.currentTarget),
      keydown: (e) => {
        const box = e.currentTarget;
        if (e.key === "Enter") {
          e.preventDefault();
          commit(box);
          leaveField(box);
        } else if (e.key === "Escape") {
          e.preventDefault();
          box.value = show(Number(parts(box).range.value));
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
