// Drag-to-scrub number field: drag sideways to change the value, or click to type it.
import "./css/controls.css";
import { h } from "./h";
import { clamp, parseDecimal, showDecimal, tidy } from "./number";
import { rebuilding } from "./rebuild";

export interface ScrubOptions {
  label: string;
  unit?: string;
  get: () => number;
  set: (value: number) => void;
  /** Reported once when a change starts (a drag past the threshold, or an applied entry). */
  begin?: () => void;
  /** Reported when the change is complete. */
  commit?: () => void;
  min?: number;
  max?: number;
  step?: number;
  decimals?: number;
  /** Shows the value only. */
  readOnly?: boolean;
  keep?: string;
  title?: string;
}

const SCRUB_THRESHOLD_PX = 3;
const EPSILON = 0.000001;

/** The value a drag of `dx` px gives: two pixels per step, ×0.1 with Shift, ×10 with Ctrl. */
export function scrubValue(
  start: number,
  dx: number,
  mods: { shiftKey: boolean; ctrlKey: boolean },
  o: { step: number; min: number; max: number },
): number {
  const factor = mods.shiftKey ? 0.1 : mods.ctrlKey ? 10 : 1;
  return clamp(tidy(start + Math.round(dx / 2) * o.step * factor), o.min, o.max);
}

export function scrubField(opts: ScrubOptions): HTMLElement {
  const o = { min: opts.min ?? -100_000, max: opts.max ?? 100_000, step: opts.step ?? 1 };
  const show = (v: number): string => showDecimal(v, opts.decimals ?? 1);
  const parts = (value: HTMLElement): HTMLElement =>
    h(
      "div",
      { class: ["scrub", opts.readOnly && "readonly"], title: opts.title },
      h("span", { class: "scrub-label" }, opts.label),
      value,
      opts.unit && h("span", { class: "unit" }, opts.unit),
    );
  if (opts.readOnly) return parts(h("span", { class: "scrub-value" }, show(opts.get())));

  let skipBlur = false;

  /** Applies a typed value: only a real change reaches the caller. */
  const apply = (typed: number | null, keepSelected = false): void => {
    const current = opts.get();
    const next = typed === null ? current : clamp(typed, o.min, o.max);
    const changed = Math.abs(next - current) > EPSILON;
    input.value = show(changed ? next : current);
    // Selected before the caller hears of it, so a rebuild it causes carries the selection over.
    if (keepSelected) input.select();
    if (!changed) return;
    opts.begin?.();
    opts.set(next);
    opts.commit?.();
  };

  const onKey = (e: KeyboardEvent): void => {
    if (e.key === "Enter") {
      e.preventDefault();
      apply(parseDecimal(input.value));
      input.blur();
    } else if (e.key === "Escape") {
      e.preventDefault();
      input.value = show(opts.get());
      skipBlur = true;
      input.blur();
    } else if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      e.preventDefault();
      const steps = (e.key === "ArrowUp" ? 1 : -1) * (e.shiftKey ? 10 : 1);
      apply(tidy((parseDecimal(input.value) ?? opts.get()) + steps * o.step), true);
    }
  };

  const onBlur = (): void => {
    if (skipBlur) {
      skipBlur = false;
      return;
    }
    if (!rebuilding() && input.isConnected) apply(parseDecimal(input.value));
  };

  const onPress = (down: PointerEvent): void => {
    // While the text is being edited the pointer places the caret as usual.
    if (down.button !== 0 || input.ownerDocument.activeElement === input) return;
    down.preventDefault();
    const doc = input.ownerDocument;
    const start = opts.get();
    let gesture = false;
    let last = start;
    const move = (e: PointerEvent): void => {
      const dx = e.clientX - down.clientX;
      if (!gesture) {
        if (Math.abs(dx) <= SCRUB_THRESHOLD_PX) return;
        gesture = true;
        doc.body.classList.add("scrubbing");
        opts.begin?.();
      }
      const next = scrubValue(start, dx, e, o);
      if (next === last) return;
      last = next;
      input.value = show(next);
      opts.set(next);
    };
    const release = (): void => {
      doc.removeEventListener("pointermove", move);
      doc.removeEventListener("pointerup", release);
      doc.removeEventListener("pointercancel", release);
      if (gesture) {
        doc.body.classList.remove("scrubbing");
        opts.commit?.();
      } else {
        input.focus();
        input.select();
      }
    };
    doc.addEventListener("pointermove", move);
    doc.addEventListener("pointerup", release);
    doc.addEventListener("pointercancel", release);
  };

  const input = h("input", {
    type: "text",
    class: "scrub-input",
    inputMode: "decimal",
    value: show(opts.get()),
    spellcheck: false,
    autocomplete: "off",
    "aria-label": opts.label,
    "data-keep": opts.keep,
    "data-draft": true,
    on: { keydown: onKey, blur: onBlur, pointerdown: onPress },
  });
  return parts(input);
}
