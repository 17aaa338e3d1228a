import { isByte } from "../formats";
import { isObject } from "../shared/is-object";
import type { AutoSwitchChoice, DeviceStatus, KeptTables, LinkVia, RunningProcess, UpdateOffer } from "./types";

// Host replies are outside input: each is checked before the rest of the UI trusts it.

export const DEVICE_NAME = "KONE XP Air";

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function linkOf(value: unknown): LinkVia | null {
  return value === "dongle" || value === "wired" ? value : null;
}

function batteryOf(value: unknown): number | null {
  return typeof value === "number" && Number.isFinite(value) ? value : null;
}

/** The status command never fails: anything unreadable counts as no mouse. */
export function deviceStatusOf(reply: unknown): DeviceStatus {
  const r = isObject(reply) ? reply : {};
  return {
    connected: r.connected === true,
    simulated: r.simulated === true,
    name: typeof r.name === "string" && r.name !== "" ? r.name : DEVICE_NAME,
    via: linkOf(r.via),
    battery: batteryOf(r.battery),
  };
}

/** What a `device-status` event carries: always `connected`, the link and battery when present. */
export type StatusEvent = Pick<DeviceStatus, "connected"> & Partial<Pick<DeviceStatus, "via" | "battery">>;

/** A `device-status` event, or null when the payload is not one. */
export function statusEventOf(payload: unknown): StatusEvent | null {
  if (!isObject(payload) || typeof payload.connected !== "boolean") return null;
  return {
    connected: payload.connected,
    ...("battery" in payload ? { battery: batteryOf(payload.battery) } : {}),
    ...("via" in payload ? { via: linkOf(payload.via) } : {}),
  };
}

export const NOT_A_RECORD = "unexpected reply: not a byte record";

export function bytesOf(reply: unknown): Uint8Array {
  if (!Array.isArray(reply) || !reply.every(isByte)) throw NOT_A_RECORD;
  return Uint8Array.from(reply);
}

const TABLE_COUNT = 5;
const TABLE_SIZE = 125;

/** Kept tables count only when all five are whole records; anything else means reading the mouse. */
export function keptTablesOf(reply: unknown): KeptTables {
  const r = isObject(reply) ? reply : {};
  const epoch = typeof r.epoch === "number" && Number.isSafeInteger(r.epoch) ? r.epoch : null;
  const whole = (t: unknown) => Array.isArray(t) && t.length === TABLE_SIZE && t.every(isByte);
  const tables = Array.isArray(r.tables) && r.tables.length === TABLE_COUNT && r.tables.every(whole)
    ? (r.tables as number[][]).map((t) => Uint8Array.from(t))
    : null;
  return { epoch, tables: epoch === null ? null : tables };
}

export function processesOf(reply: unknown): RunningProcess[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter(isObject).flatMap((p) =>
    typeof p.exe === "string" && typeof p.startedAt === "number" ? [{ exe: p.exe, startedAt: p.startedAt }] : [],
  );
}

export function updateOfferOf(reply: unknown): UpdateOffer {
  if (!isObject(reply) || typeof reply.version !== "string" || typeof reply.current !== "string") {
    throw "unexpected reply: not an update offer";
  }
  return { version: reply.version, packageUrl: text(reply.msi), notes: text(reply.notes), released: text(reply.released), current: reply.current };
}

/** The done/total pair of a `hid-progress` event, or null when it carries none. */
export function progressOf(payload: unknown): { done: number; total: number } | null {
  if (!isObject(payload) || typeof payload.done !== "number" || typeof payload.total !== "number") return null;
  return { done: payload.done, total: payload.total };
}

/** The host kept an unreadable file aside under a name of its own, and read it as missing. */
export const FILE_KEPT_EVENT = "file-kept-aside";

export interface KeptFile {
  /** "config.json" or "state.json". */
  file: string;
  /** The name it is kept under, beside it. */
  keptAs: string;
}

export function keptFileOf(payload: unknown): KeptFile | null {
  if (!isObject(payload) || typeof payload.file !== "string" || typeof payload.keptAs !== "string") return null;
  return { file: payload.file, keptAs: payload.keptAs };
}

/** A download the UI offered has ended: saved, cancelled, or failed. */
export const DOWNLOAD_DONE_EVENT = "download-done";

export type DownloadDone =
  | { readonly saved: true; readonly file: string }
  | { readonly saved: false; readonly error: string | null };

/** The end of a download, or null when the payload is not one; no error text means cancelled. */
export function downloadDoneOf(payload: unknown): DownloadDone | null {
  if (!isObject(payload)) return null;
  if (typeof payload.file === "string") return { saved: true, file: payload.file };
  if (payload.file !== null) return null;
  return { saved: false, error: typeof payload.error === "string" ? payload.error : null };
}

/** The automatic switch's standing choice, or null when the reply holds none. */
export function autoSwitchChoiceOf(reply: unknown): AutoSwitchChoice | null {
  if (!isObject(reply) || typeof reply.profileId !== "string") return null;
  return { profileId: reply.profileId, exe: typeof reply.exe === "string" ? reply.exe : null };
}
