// Drag-to-scrub number field: drag sideways to change the value, or click to type it.
import "./css/controls.css";
import { draftOf, setDraft } from "./drafts";
import { h, type El } from "./h";
import { leaveField } from "./leave-field";
import { clamp, parseDecimal, showDecimal, tidy } from "./number";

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
  control?: string;
  title?: string;
}

const SCRUB_THRESHOLD_PX = 3;

/** Fields that Enter or Escape has dealt with: the leave that follows has nothing to apply. */
const settled = new WeakSet<HTMLInputElement>();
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

export function scrubField(opts: ScrubOptions): El {
  const o = { min: opts.min ?? -100_000, max: opts.max ?? 100_000, step: opts.step ?? 1 };
  const show = (v: number): string => showDecimal(v, opts.decimals ?? 1);
  const parts = (value: El): El =>
    h(
      "div",
      { class: ["scrub", opts.readOnly && "readonly"], title: opts.title },
      h("span", { class: "scrub-label" }, opts.label),
      value,
      opts.unit && h("span", { class: "unit" }, opts.unit),
    );
  if (opts.readOnly) return parts(h("span", { class: "scrub-value" }, show(opts.get())));

  const name = opts.control;
  const forget = (): void => {
    if (name) setDraft(name, null);
  };

  /** Applies a typed value: only a real change reaches the caller. */
  const apply = (input: HTMLInputElement, typed: number | null, keepSelected = false): void => {
    const current = opts.get();
    const next = typed === null ? current : clamp(typed, o.min, o.max);
    const changed = Math.abs(next - current) > EPSILON;
    input.value = show(changed ? next : current);
    forget();
    if (keepSelected) input.select();
    if (!changed) return;
    opts.begin?.();
    opts.set(next);
    opts.commit?.();
  };

  const onKey = (e: KeyboardEvent & { currentTarget: HTMLInputElement }): void => {
    const input = e.currentTarget;
    if (e.key === "Enter") {
      e.preventDefault();
      apply(input, parseDecimal(input.value));
      settled.add(input);
      leaveField(input);
    } else if (e.key === "Escape") {
      e.preventDefault();
      input.value = show(opts.get());
      forget();
      settled.add(input);
      leaveField(input);
    } else if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      e.preventDefault();
      const steps = (e.key === "ArrowUp" ? 1 : -1) * (e.shiftKey ? 10 : 1);
      apply(input, tidy((parseDecimal(input.value) ?? opts.get()) + steps * o.step), true);
    }
  };

  // Leaving applies what was typed; Enter and Escape have dealt with it already.
  const onBlur = (e: FocusEvent & { currentTarget: HTMLInputElement }): void => {
    const input = e.currentTarget;
    if (settled.delete(input)) return;
    if (input.value !== show(opts.get())) apply(input, parseDecimal(input.value));
    else forget();
  };

  const onPress = (down: PointerEvent & { currentTarget: HTMLInputElement }): void => {
    const input = down.currentTarget;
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
    value: (name && draftOf(name)) ?? show(opts.get()),
    spellcheck: false,
    autocomplete: "off",
    "aria-label": opts.label,
    "data-control": name,
    on: {
      keydown: onKey,
      blur: onBlur,
      pointerdown: onPress,
      input: (e) => {
        if (name) setDraft(name, e.currentTarget.value);
      },
    },
  });
  return parts(input);
}
