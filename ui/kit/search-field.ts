// A search or filter field: a search icon, spell checking and completion off, and
// Escape clearing a non-empty text without going further.
import "./css/controls.css";
import { h, type El } from "./h";
import { icon } from "./icons";

export interface SearchFieldOptions {
  value: string;
  placeholder: string;
  /** Names the field (data-control), for focus moves and tests. */
  control: string;
  onInput: (text: string) => void;
  onKeyDown?: (e: KeyboardEvent) => void;
  class?: string;
}

export function searchField(opts: SearchFieldOptions): El {
  const input = h("input", {
    type: "search",
    class: "field search-input",
    value: opts.value,
    placeholder: opts.placeholder,
    spellcheck: false,
    autocomplete: "off",
    "aria-label": opts.placeholder,
    "data-control": opts.control,
    on: {
      input: (e) => opts.onInput(e.currentTarget.value),
      keydown: (e) => {
        if (e.key === "Escape" && e.currentTarget.value !== "") {
          e.preventDefault();
          e.stopPropagation();
          opts.onInput("");
          return;
        }
        opts.onKeyDown?.(e);
      },
    },
  });
  return h("label", { class: ["search", opts.class] }, icon("search", 12, "search-icon"), input);
}
