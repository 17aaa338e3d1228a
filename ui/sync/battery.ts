import type { DeviceRecord } from "./types";

export const LOW_BATTERY_PERCENT = 15;
export const REARM_BATTERY_PERCENT = 20;

/**
 * Warns once when the wireless mouse runs low, and again only after the level has
 * climbed back above the re-arm mark. An unknown level counts as full.
 */
export function createBatteryWatch(warn: (percent: number) => void): (device: DeviceRecord) => void {
  let armed = true;
  return (device) => {
    const level = device.battery ?? 100;
    if (armed && device.connected && device.via === "dongle" && level <= LOW_BATTERY_PERCENT) {
      armed = false;
      warn(device.battery ?? 0);
    }
    if (level > REARM_BATTERY_PERCENT) armed = true;
  };
}
