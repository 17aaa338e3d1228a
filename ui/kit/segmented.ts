// Segmented control: mutually exclusive buttons, one of them current.
import "./css/controls.css";
import { disabledReason, isDisabled, type Disabled } from "./buttons";
import { h, type El } from "./h";
import { icon, type IconName } from "./icons";

export interface SegmentItem<V extends string> {
  value: V;
  label: string;
  icon?: IconName;
  title?: string;
  disabled?: Disabled;
}

export interface SegmentedOptions<V extends string> {
  items: readonly SegmentItem<V>[];
  value: V;
  onChange: (value: V) => void;
  /** Navigation (context bar) or form styling. */
  kind?: "nav" | "form";
  size?: "xs" | "md";
  full?: boolean;
  /** Accessible name of the group. */
  label?: string;
  /** Each button is named `${control}:${value}`. */
  control?: string;
}

function onArrow(group: HTMLElement, e: KeyboardEvent): void {
  if (e.key !== "ArrowLeft" && e.key !== "ArrowRight") return;
  const buttons = [...group.querySelectorAll<HTMLButtonElement>("button:not(:disabled)")];
  if (buttons.length === 0) return;
  const at = buttons.indexOf(e.target as HTMLButtonElement);
  const step = e.key === "ArrowRight" ? 1 : -1;
  e.preventDefault();
  buttons[(at + step + buttons.length) % buttons.length]!.focus();
}

export function segmented<V extends string>(opts: SegmentedOptions<V>): El {
  return h(
    "div",
    {
      class: ["seg", `seg-${opts.kind ?? "form"}`, opts.size && `seg-${opts.size}`, opts.full && "seg-full"],
      role: "group",
      "aria-label": opts.label,
      on: { keydown: (e) => onArrow(e.currentTarget, e) },
    },
    opts.items.map((item) => {
      const current = item.value === opts.value;
      return h(
        "button",
        {
          type: "button",
          class: ["seg-item", current && "current"],
          "aria-pressed": current,
          title: disabledReason(item.disabled) ?? item.title,
          disabled: isDisabled(item.disabled),
          "data-control": opts.control && `${opts.control}:${item.value}`,
          key: item.value,
          on: {
            click: () => {
              if (!current) opts.onChange(item.value);
            },
          },
        },
        item.icon && icon(item.icon, 12),
        h("span", null, item.label),
      );
    }),
  );
}
