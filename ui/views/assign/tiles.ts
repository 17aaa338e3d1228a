// Small pieces shared by the list, the inspector and the tag: a button's zone tile and
// the chip of one of its slots.
import type { ButtonInfo, Layer } from "../../formats";
import { h, icon, isIconName , type El } from "../../kit";
import { layerShort, slotTitle, type Slot } from "./slot";

/** The button's icon on a tile tinted by its zone (the icon's own box, padded). */
export const zoneTile = (info: ButtonInfo, large = false): El =>
  icon(isIconName(info.icon) ? info.icon : "btn", large ? 16 : 12, `as-tile as-tile-${info.zone}${large ? " as-tile-lg" : ""}`);

export const isOff = (slot: Slot): boolean => slot.notApplicable || (slot.action.kind === "fn" && slot.action.id === "disable");

/** "P Left click" with its lock, styled by what the slot holds; only the label is ever cut. */
export function slotChip(slot: Slot, layer: Layer, current: boolean): El {
  return h(
    "span",
    {
      class: ["as-fchip", current && "current", isOff(slot) && "dim", slot.action.kind === "macro" && !slot.notApplicable && "macro"],
      title: slotTitle(slot, layer),
    },
    h("b", null, layerShort(layer)),
    slot.locked && icon("lock", 10),
    h("span", { class: "as-fchip-label" }, slot.label),
  );
}
