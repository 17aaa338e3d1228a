// A one-line text field whose typed text is a draft in the UI state until it is applied
// (Enter, or leaving the field when asked) or abandoned (Escape).
import { draftOf, setDraft } from "./drafts";
import { h, type ClassValue, type El } from "./h";

export interface TextEntryOptions {
  /** Names the draft; it includes the field's subject, so a draft never shows on another one. */
  draft: string;
  /** The applied text, shown when there is no draft. */
  value: string;
  label: string;
  /** Gets the trimmed text; the field shows `value` again afterwards. */
  apply: (text: string) => void;
  /** Leaving the field applies it too (any leave: a click, Tab, a shortcut). */
  applyOnLeave?: boolean;
  /** Enter keeps the focus in the field (for adding one entry after another). */
  stayOnEnter?: boolean;
  class?: ClassValue;
  placeholder?: string;
  list?: string;
  control?: string;
}

export function textEntry(opts: TextEntryOptions): El {
  const settle = (field: HTMLInputElement, applied: boolean): void => {
    const typed = field.value.trim();
    setDraft(opts.draft, null);
    // The draft is gone: the field shows the value again, whether or not a render follows.
    field.value = opts.value;
    if (applied) opts.apply(typed);
  };
  return h("input", {
    type: "text",
    class: opts.class,
    value: draftOf(opts.draft) ?? opts.value,
    placeholder: opts.placeholder,
    spellcheck: false,
    autocomplete: "off",
    "aria-label": opts.label,
    ...({ list: opts.list } as object),
    "data-control": opts.control,
    on: {
      input: (e) => setDraft(opts.draft, e.currentTarget.value),
      blur: (e) => {
        if (opts.applyOnLeave && draftOf(opts.draft) !== undefined) settle(e.currentTarget, true);
      },
      keydown: (e) => {
        const field = e.currentTarget;
        if (e.key === "Enter") {
          e.preventDefault();
          settle(field, true);
          if (!opts.stayOnEnter) field.blur();
        } else if (e.key === "Escape") {
          e.preventDefault();
          settle(field, false);
          field.blur();
        }
      },
    },
  });
}
