import type { MouseButton } from "./action";

// Input codes of the mouse buttons inside macro events. Back and forward are written
// but not confirmed on the firmware.
const MOUSE_BUTTONS: ReadonlyArray<{ button: MouseButton; code: number; confirmed: boolean }> = [
  { button: "left", code: 0xf0, confirmed: true },
  { button: "right", code: 0xf1, confirmed: true },
  { button: "middle", code: 0xf2, confirmed: true },
  { button: "back", code: 0xf3, confirmed: false },
  { button: "forward", code: 0xf4, confirmed: false },
];

/** The event code of a mouse button; undefined for a name that is none of the five. */
export function mouseButtonCode(button: string): number | undefined {
  return MOUSE_BUTTONS.find((b) => b.button === button)?.code;
}

/** The mouse button of an event code, or undefined when the code is a key usage. */
export function mouseButtonOfCode(code: number): MouseButton | undefined {
  return MOUSE_BUTTONS.find((b) => b.code === code)?.button;
}

export function isConfirmedMouseButton(button: MouseButton): boolean {
  return MOUSE_BUTTONS.find((b) => b.button === button)?.confirmed ?? false;
}

export type MouseFunctionId =
  | "mouse.left" | "mouse.right" | "mouse.middle" | "mouse.forward"
  | "mouse.back" | "wheel.left" | "wheel.right";

export interface MouseFunction {
  readonly id: MouseFunctionId;
  readonly code: number;
  readonly confirmed: boolean;
}

// Byte 2 of a mouse-function button entry.
export const MOUSE_FUNCTIONS: readonly MouseFunction[] = [
  { id: "mouse.left", code: 1, confirmed: true },
  { id: "mouse.right", code: 2, confirmed: true },
  { id: "mouse.middle", code: 3, confirmed: true },
  { id: "mouse.forward", code: 7, confirmed: false },
  { id: "mouse.back", code: 8, confirmed: false },
  { id: "wheel.left", code: 9, confirmed: false },
  { id: "wheel.right", code: 10, confirmed: false },
];

export function mouseFunctionById(id: string): MouseFunction | undefined {
  return MOUSE_FUNCTIONS.find((f) => f.id === id);
}

export function mouseFunctionByCode(code: number): MouseFunction | undefined {
  return MOUSE_FUNCTIONS.find((f) => f.code === code);
}
