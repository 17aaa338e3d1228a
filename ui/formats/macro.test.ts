import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { checksum16, fromHex, toHex } from "./bytes";
import { decodeStream, encodeStream, type MacroEvent } from "./macro-stream";
import { buildMacroStruct, decodeMacroStruct, type MacroStructFields } from "./macro-struct";

const press = (code: number, waitAfterMs = 0): MacroEvent => ({ code, release: false, waitAfterMs });
const release = (code: number, waitAfterMs = 0): MacroEvent => ({ code, release: true, waitAfterMs });

const hex = (text: string): number[] => {
  const parsed = fromHex(text);
  if (!parsed.ok) throw new Error(parsed.error);
  return parsed.value;
};

const fields = (change: Partial<MacroStructFields> = {}): MacroStructFields => ({
  profileIndex: 0, slot: 0, group: "", name: "", mode: 0, repeatCount: 1, stream: [], ...change,
});

function struct(change: Partial<MacroStructFields> = {}): number[] {
  const built = buildMacroStruct(fields(change));
  if (!built.ok) throw new Error(built.error);
  return built.value;
}

describe("event stream", () => {
  it.each([
    [200, "00 01 0a 00 01 04"],
    [1_500_000, "00 02 30 75 01 04"],
    [8_000_000, "00 03 ff ff 00 02 02 71 01 04"],
    [0, "01 04"],
    [127, "7f 04"],
    [128, "00 01 06 00 08 04"],
  ])("encodes a lead of %i ms", (lead, expected) => {
    expect(toHex(encodeStream([press(4)], lead))).toBe(expected);
  });

  it("cuts an absurdly long wait once the stream is past what a struct holds", () => {
    const stream = encodeStream([press(4, 1e15), release(4)], 1);
    expect(stream.length).toBeGreaterThan(960);
    expect(stream.length).toBeLessThan(1000);
  });

  it("writes the trailing record after the last event", () => {
    const stream = encodeStream([press(0xf0, 10), release(0xf0, 500)], 10, 4);
    expect(toHex(stream)).toBe("0a f0 8a f0 00 01 04 00");
    expect(decodeStream(stream)).toEqual({
      events: [press(0xf0, 10), release(0xf0, 0)],
      leadMs: 10,
      trailingMs: 80,
    });
  });

  it.each([
    ["", { events: [], leadMs: 0, trailingMs: 0 }],
    ["00 01 03 00 05 04", { events: [press(4)], leadMs: 65, trailingMs: 0 }],
    ["00 05", { events: [press(5)], leadMs: 0, trailingMs: 0 }],
    ["01 04 00 00 01 05", { events: [press(4)], leadMs: 1, trailingMs: 0 }],
    ["01 04 00 01 05", { events: [press(4)], leadMs: 1, trailingMs: 100 }],
    ["01 04 85", { events: [press(4)], leadMs: 1, trailingMs: 0 }],
  ])("decodes %s", (text, decoded) => {
    expect(decodeStream(hex(text))).toEqual(decoded);
  });

  it("gives events back, a wait that fits whole units or is 0 playing 1 ms longer", () => {
    const wait = fc.oneof(fc.nat(300), fc.nat(20_000_000));
    const event = fc.record({ code: fc.nat(255), release: fc.boolean(), waitAfterMs: wait });
    fc.assert(
      fc.property(fc.array(event, { minLength: 1, maxLength: 40 }), wait, fc.nat(0xffff), (events, lead, tail) => {
        const decoded = decodeStream(encodeStream(events, lead, tail));
        const waits = [lead, ...events.slice(0, -1).map((e) => e.waitAfterMs)].map(played);
        expect(decoded).toEqual({
          events: events.map((e, i) => ({ ...e, waitAfterMs: i + 1 < events.length ? waits[i + 1] : 0 })),
          leadMs: waits[0],
          trailingMs: tail * 20,
        });
      }),
    );
  });

  it("decodes any bytes without throwing", () => {
    fc.assert(fc.property(fc.array(fc.integer()), (bytes) => void decodeStream(bytes)));
  });
});

/** The wait the mouse plays for a requested one. */
function played(ms: number): number {
  let rest = ms;
  while (rest > 6_553_500) rest -= 6_553_500;
  if (rest <= 127) return rest === 0 ? ms + 1 : ms;
  const unit = rest <= 1_310_700 ? 20 : rest <= 3_276_750 ? 50 : 100;
  return rest % unit === 0 ? ms + 1 : ms;
}

describe("macro struct", () => {
  it("builds the FireLeftClick struct", () => {
    const stream = encodeStream([press(0xf0, 30), release(0xf0)], 1);
    expect(toHex(stream)).toBe("01 f0 9e f0");
    const bytes = struct({ slot: 15, group: "MY MACROS", name: "FireLeftClick", mode: 1, repeatCount: 5, stream });
    expect(bytes).toHaveLength(1043);
    expect(toHex(bytes.slice(0, 5))).toBe("08 13 04 00 0f");
    expect(bytes.slice(77, 81)).toEqual([1, 0, 0, 0]);
    expect(checksum16(bytes, 1041)).toBe(2608);
    expect(toHex(bytes.slice(1041))).toBe("30 0a");
    expect(decodeMacroStruct(bytes)).toEqual({
      profileIndex: 0, slot: 15, group: "MY MACROS", name: "FireLeftClick", loop: true, repeatCount: 0,
      stream: { events: [press(0xf0, 30), release(0xf0)], leadMs: 1, trailingMs: 0 },
    });
  });

  it("stores the repeat count only for counted playback", () => {
    expect(struct({ mode: 0, repeatCount: 0x1234 }).slice(77, 81)).toEqual([0, 0, 0x34, 0x12]);
    expect(struct({ mode: 2, repeatCount: 3 }).slice(77, 81)).toEqual([1, 0, 0, 0]);
  });

  it.each([
    ["x".repeat(40), "x".repeat(31)],
    ["Café", "Caf\u00e9"],
    ["a😀b", "a?b"],
    ["tab\there", "tab?here"],
  ])("writes the name %s as %s", (name, written) => {
    const bytes = struct({ name });
    expect(decodeMacroStruct(bytes).name).toBe(written);
    expect(bytes[76]).toBe(0);
  });

  it("writes Latin-1 bytes and cuts the group at 39", () => {
    expect(struct({ name: "Café" }).slice(45, 50)).toEqual([0x43, 0x61, 0x66, 0xe9, 0]);
    expect(decodeMacroStruct(struct({ group: "g".repeat(50) })).group).toBe("g".repeat(39));
  });

  it("leaves an empty stream as zeros", () => {
    const bytes = struct();
    expect(bytes.slice(81, 1041).every((b) => b === 0)).toBe(true);
    expect(decodeMacroStruct(bytes).stream).toEqual({ events: [], leadMs: 0, trailingMs: 0 });
  });

  it("accepts a stream that fills the area and decodes it to the area's end", () => {
    const stream = Array.from({ length: 479 }, () => [1, 4]).flat().concat([0, 1]);
    const bytes = struct({ stream });
    const decoded = decodeMacroStruct(bytes).stream;
    expect(decoded.events).toHaveLength(479);
    // The long wait's count would lie in the checksum: it reads as 0.
    expect(decoded.trailingMs).toBe(0);
  });

  it("refuses a stream longer than the area", () => {
    expect(buildMacroStruct(fields({ stream: Array(1000).fill(1) }))).toEqual({
      ok: false,
      error: "macro too long: 1000 > 960 bytes",
    });
  });

  it("gives back what it was built from", () => {
    const latin1 = fc.string({ unit: fc.integer({ min: 32, max: 255 }).map((c) => String.fromCharCode(c)), maxLength: 31 });
    fc.assert(
      fc.property(
        fc.nat(4), fc.nat(29), latin1, latin1, fc.constantFrom(0, 1, 2) as fc.Arbitrary<0 | 1 | 2>,
        fc.nat(0xffff), fc.uint8Array({ maxLength: 960 }),
        (profileIndex, slot, group, name, mode, repeatCount, stream) => {
          const decoded = decodeMacroStruct(struct({ profileIndex, slot, group, name, mode, repeatCount, stream: [...stream] }));
          expect(decoded).toMatchObject({ profileIndex, slot, group, name, loop: mode !== 0 });
          expect(decoded.repeatCount).toBe(mode === 0 ? repeatCount : 0);
        },
      ),
    );
  });

  it("decodes any bytes without throwing", () => {
    fc.assert(fc.property(fc.array(fc.integer(), { maxLength: 1100 }), (bytes) => void decodeMacroStruct(bytes)));
  });
});
