// The battery as the title bar and the status bar show it.
import type { DeviceStatus } from "../access";
import { LOW_BATTERY_PERCENT } from "../sync";

export interface BatteryFacts {
  level: number;
  /** By cable: the mouse charges. */
  wired: boolean;
  /** Through the dongle at the level the low-battery warning fires at, or less. */
  low: boolean;
}

/** Null while the mouse is away or reports no level. */
export function batteryFacts(device: Pick<DeviceStatus, "connected" | "via" | "battery">): BatteryFacts | null {
  if (!device.connected || device.battery === null || device.battery === undefined) return null;
  const wired = device.via === "wired";
  // The mouse may report more than 100: the byte travels unchanged, the text stops at 100.
  return { level: Math.min(device.battery, 100), wired, low: device.via === "dongle" && device.battery <= LOW_BATTERY_PERCENT };
}
