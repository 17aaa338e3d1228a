// What one slot (button and layer) of the active profile holds and allows: the facts
// the list, the picture, the tag and the inspector all show.
import {
  actionSupport,
  factoryAction,
  sameAction,
  type Action,
  type ButtonId,
  type Layer,
  type Support,
} from "../../formats";
import { actionLabel, t } from "../../i18n";
import type { Disabled } from "../../kit";
import { hasLockedSlot, holdsEasyShift, isLockedSlot, type ButtonBinding, type Macro } from "../../model";

export const NOT_APPLICABLE = "—";

export interface Slot {
  action: Action;
  locked: boolean;
  /** The Easy-Shift slot of the button that is the Easy-Shift key. */
  notApplicable: boolean;
  support: Support;
  /** The action's label, or "—" when not applicable. */
  label: string;
}

/** What the store offers to read a slot. */
export interface SlotSource {
  binding(button: ButtonId): ButtonBinding;
  macro(id: string): Macro | undefined;
}

export const layerName = (layer: Layer): string => t(layer === "primary" ? "layer.primary" : "layer.shift");
export const layerShort = (layer: Layer): string => t(layer === "primary" ? "layer.primary.short" : "layer.shift.short");

/** "Primary : Left click": the tooltip that gives a slot's whole label wherever it may be cut. */
export const slotTitle = (slot: Slot, layer: Layer): string => `${layerName(layer)} : ${slot.label}`;

export function labelOf(source: SlotSource, action: Action): string {
  return actionLabel(action, (id) => source.macro(id)?.name);
}

export function slotOf(source: SlotSource, button: ButtonId, layer: Layer): Slot {
  const binding = source.binding(button);
  const action = binding[layer];
  const notApplicable = layer === "shift" && holdsEasyShift(binding);
  return {
    action,
    locked: isLockedSlot(button, layer),
    notApplicable,
    support: actionSupport(action),
    label: notApplicable ? NOT_APPLICABLE : labelOf(source, action),
  };
}

/** "Factory": not on the locked slot (saying why), a not-applicable one, or one already at its factory action. */
export function factoryDisabled(source: SlotSource, button: ButtonId, layer: Layer): Disabled {
  const slot = slotOf(source, button, layer);
  if (slot.locked) return t("lock.title");
  return slot.notApplicable || sameAction(slot.action, factoryAction(button, layer));
}

/** "Swap P ↔ ES": never for a button with a locked slot. */
export const swapDisabled = (button: ButtonId): Disabled => (hasLockedSlot(button) ? t("lock.title") : false);

/** The text explaining why the mouse keeps its own function on a slot. */
export const keepReason = (reason: "pc" | "undecoded"): string => t(reason === "pc" ? "sup.keep.pc" : "sup.keep.undecoded");
