import type { ButtonId, Layer } from "../formats";
import type { ButtonBinding } from "./types";

/** The Primary slot of `left` always holds the left click, so the mouse stays usable. */
export const isLockedSlot = (button: ButtonId, layer: Layer): boolean => button === "left" && layer === "primary";

/** Whether one of the button's two slots is locked. */
export const hasLockedSlot = (button: ButtonId): boolean => isLockedSlot(button, "primary") || isLockedSlot(button, "shift");

/** The button is the Easy-Shift key: its own Easy-Shift slot can never fire. */
export const holdsEasyShift = (binding: ButtonBinding): boolean =>
  binding.primary.kind === "fn" && binding.primary.id === "easyshift";
