// What a received input is called: its id in the log and its label on screen.
import type { MouseButton, WheelDirection } from "../../formats";
import { keyLabel, t } from "../../i18n";

export interface Input {
  id: string;
  label: string;
}

// Mouse event button numbers, in order.
const BUTTONS: readonly MouseButton[] = ["left", "middle", "right", "back", "forward"];

export function mouseInput(button: number): Input {
  const name = BUTTONS[button];
  if (name) return { id: "m:" + name, label: t(`mac.mb.${name}`) };
  // Buttons past the fifth are numbered on from "Button 4" and "Button 5".
  return { id: "m:b" + button, label: t("tz.button", { n: button + 1 }) };
}

/** The direction of the larger delta; none when the wheel did not move. */
export function wheelDirection(dx: number, dy: number): WheelDirection | null {
  if (dx === 0 && dy === 0) return null;
  if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? "right" : "left";
  return dy > 0 ? "down" : "up";
}

export function wheelInput(dir: WheelDirection): Input {
  return { id: "w:" + dir, label: t("mac.step.wheel", { dir: t(`mac.dir.${dir}`) }) };
}

export function keyInput(code: string): Input {
  return { id: "k:" + code, label: keyLabel(code) };
}
