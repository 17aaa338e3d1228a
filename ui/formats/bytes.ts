import { err, ok, type Result } from "../shared/result";

/** Byte values 0 to 255, the form records travel in between the UI and the host. */
export type Bytes = number[];

/** Reads a byte; positions past the end read as 0 so decoders never fail on short input. */
export function byteAt(bytes: ArrayLike<number>, index: number): number {
  return index < bytes.length ? (bytes[index] ?? 0) & 0xff : 0;
}

export function u16At(bytes: ArrayLike<number>, index: number): number {
  return byteAt(bytes, index) | (byteAt(bytes, index + 1) << 8);
}

export function putU16(bytes: Bytes, index: number, value: number): void {
  bytes[index] = value & 0xff;
  bytes[index + 1] = (value >> 8) & 0xff;
}

export function putBytes(bytes: Bytes, index: number, values: ArrayLike<number>): void {
  for (let i = 0; i < values.length; i++) bytes[index + i] = (values[i] ?? 0) & 0xff;
}

/** Sum of bytes [0, end) modulo 65536: the checksum of every record the mouse stores. */
export function checksum16(bytes: ArrayLike<number>, end: number): number {
  let sum = 0;
  for (let i = 0; i < end; i++) sum = (sum + byteAt(bytes, i)) & 0xffff;
  return sum;
}

export function isByte(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 255;
}

const HEX_BYTES = Array.from({ length: 256 }, (_, value) => value.toString(16).padStart(2, "0"));

export function hexByte(value: number): string {
  return HEX_BYTES[value & 0xff]!;
}

/** Two lower-case hex digits per byte, separated by single spaces. */
export function toHex(bytes: ArrayLike<number>): string {
  let text = "";
  for (let i = 0; i < bytes.length; i++) text += (i === 0 ? "" : " ") + hexByte(bytes[i]!);
  return text;
}

/** Reads hex text back; accepts either case and any run of whitespace between bytes. */
export function fromHex(text: string): Result<Bytes> {
  const tokens = text.trim().split(/\s+/).filter((token) => token !== "");
  const bytes: Bytes = [];
  for (const token of tokens) {
    if (!/^[0-9a-fA-F]{2}$/.test(token)) return err(`invalid hex byte "${token}"`);
    bytes.push(parseInt(token, 16));
  }
  return ok(bytes);
}
