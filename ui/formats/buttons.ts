import type { FnAction } from "./action";

// The mouse's 15 buttons: firmware order (their place in a button table) and the
// catalogue order the UI lists them in.

export type ButtonId =
  | "left" | "right" | "wheelClick" | "tiltLeft" | "tiltRight" | "topFront" | "topRear"
  | "behindWheel" | "wheelUp" | "sideFrontDown" | "sideRearDown" | "sideFrontUp"
  | "sideRearUp" | "easyShift" | "wheelDown";

export type Layer = "primary" | "shift";
export type Zone = "top" | "side";

export interface ButtonInfo {
  readonly id: ButtonId;
  /** Position in a table's Primary layer; the Easy-Shift entry sits 15 further. */
  readonly firmwareIndex: number;
  /** The view of the mouse picture that shows the button. */
  readonly zone: Zone;
  readonly icon: string;
  /** Primary function of a fresh profile; every factory Easy-Shift function is `disable`. */
  readonly factoryFunction: string;
  /** Whether the physical button behind this index is known for certain. */
  readonly positionConfirmed: boolean;
}

export const BUTTON_COUNT = 15;
export const ENTRY_COUNT = 2 * BUTTON_COUNT;

export const BUTTONS_BY_FIRMWARE_INDEX: readonly ButtonInfo[] = [
  button("left", 0, "top", "mouse", "mouse.left", true),
  button("right", 1, "top", "mouse", "mouse.right", true),
  button("wheelClick", 2, "top", "wheel", "mouse.middle", true),
  button("tiltLeft", 3, "top", "left", "wheel.left", false),
  button("tiltRight", 4, "top", "chev", "wheel.right", false),
  button("topFront", 5, "top", "btn", "dpi.up", false),
  button("topRear", 6, "top", "btn", "dpi.down", false),
  button("behindWheel", 7, "top", "gauge", "dpi.cycle", false),
  button("wheelUp", 8, "top", "up", "wheel.up", false),
  button("sideFrontDown", 9, "side", "btn", "disable", false),
  button("sideRearDown", 10, "side", "btn", "disable", false),
  button("sideFrontUp", 11, "side", "btn", "mouse.forward", false),
  button("sideRearUp", 12, "side", "btn", "mouse.back", false),
  button("easyShift", 13, "side", "layers", "easyshift", true),
  button("wheelDown", 14, "top", "down", "wheel.down", false),
];

const CATALOGUE_ORDER: readonly ButtonId[] = [
  "left", "right", "wheelClick", "wheelUp", "wheelDown", "tiltLeft", "tiltRight", "behindWheel",
  "topFront", "topRear", "sideFrontUp", "sideRearUp", "sideFrontDown", "sideRearDown", "easyShift",
];

function button(
  id: ButtonId, firmwareIndex: number, zone: Zone, icon: string,
  factoryFunction: string, positionConfirmed: boolean,
): ButtonInfo {
  return { id, firmwareIndex, zone, icon, factoryFunction, positionConfirmed };
}

const BY_ID: ReadonlyMap<string, ButtonInfo> = new Map(BUTTONS_BY_FIRMWARE_INDEX.map((b) => [b.id, b]));

/** The buttons in catalogue order: lists, compilation and import visit them this way. */
export const BUTTONS: readonly ButtonInfo[] = CATALOGUE_ORDER.map((id) => BY_ID.get(id)!);

export function buttonById(id: string): ButtonInfo | undefined {
  return BY_ID.get(id);
}

export function isButtonId(id: string): id is ButtonId {
  return BY_ID.has(id);
}

/** Index of a button's entry in its table, which is also its macro slot. */
export function entryIndex(button: ButtonId, layer: Layer): number {
  const index = BY_ID.get(button)!.firmwareIndex;
  return layer === "shift" ? index + BUTTON_COUNT : index;
}

/** The action a fresh profile gives a button on a layer. */
export function factoryAction(button: ButtonId, layer: Layer): FnAction {
  return { kind: "fn", id: layer === "primary" ? BY_ID.get(button)!.factoryFunction : "disable" };
}
