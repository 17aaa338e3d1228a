// Small pieces shared by the list, the inspector and the tag: a button's zone tile and
// the chip of one of its slots.
import type { ButtonInfo, Layer } from "../../formats";
import { h, icon, isIconName } from "../../kit";
import { layerName, layerShort, type Slot } from "./slot";

export function buttonIcon(info: ButtonInfo): SVGSVGElement {
  return icon(isIconName(info.icon) ? info.icon : "btn", 12);
}

/** A tile tinted by the button's zone, holding its icon. */
export const zoneTile = (info: ButtonInfo, large = false): HTMLElement =>
  h("span", { class: ["as-tile", `as-tile-${info.zone}`, large && "as-tile-lg"], "aria-hidden": "true" }, buttonIcon(info));

export const isOff = (slot: Slot): boolean => slot.notApplicable || (slot.action.kind === "fn" && slot.action.id === "disable");

/** "P Left click" with its lock, styled by what the slot holds. */
export function slotChip(slot: Slot, layer: Layer, current: boolean): HTMLElement {
  return h(
    "span",
    {
      class: ["as-fchip", current && "current", isOff(slot) && "dim", slot.action.kind === "macro" && !slot.notApplicable && "macro"],
      title: `${layerName(layer)} : ${slot.label}`,
    },
    h("b", null, layerShort(layer)),
    slot.locked && icon("lock", 10),
    slot.label,
  );
}
