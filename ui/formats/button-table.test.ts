import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { Entry } from "./action";
import { buildButtonTable, entryKind, parseButtonTable } from "./button-table";
import { BUTTONS, BUTTONS_BY_FIRMWARE_INDEX, entryIndex, factoryAction } from "./buttons";
import { fromHex, toHex } from "./bytes";

const disabled = (count = 30): Entry[] => Array.from({ length: count }, (): Entry => [0, 0, 0, 0]);

function table(profileIndex: number, entries: Entry[]): number[] {
  const built = buildButtonTable(profileIndex, entries);
  if (!built.ok) throw new Error(built.error);
  return built.value;
}

describe("button table", () => {
  it("fills header and checksum", () => {
    const entries = disabled();
    entries[0] = [0, 0, 1, 1];
    const bytes = table(0, entries);
    expect(bytes).toHaveLength(125);
    expect(bytes.slice(0, 7)).toEqual([7, 0x7d, 0, 0, 0, 1, 1]);
    expect(bytes.slice(123)).toEqual([0x86, 0x00]);
    expect(toHex(bytes).startsWith("07 7d 00 00 00 01 01 00")).toBe(true);
  });

  it.each([29, 31, 0])("refuses %i entries", (count) => {
    expect(buildButtonTable(0, disabled(count))).toEqual({
      ok: false,
      error: "30 entries expected",
    });
  });

  it("places a button's Easy-Shift entry 15 entries further", () => {
    const entries = disabled();
    entries[entryIndex("wheelDown", "shift")] = [1, 2, 3, 4];
    expect(table(2, entries).slice(119, 123)).toEqual([1, 2, 3, 4]);
  });

  it("parses a table with a wrong checksum, flagging it", () => {
    const bytes = table(3, disabled());
    bytes[123] = 0;
    const parsed = parseButtonTable(bytes);
    expect(parsed.profileIndex).toBe(3);
    expect(parsed.entries).toEqual(disabled());
    expect(parsed.checksumOk).toBe(false);
  });

  it("recognises entry kinds in order", () => {
    const cases: Array<[Entry, boolean, unknown]> = [
      [[0, 0, 0, 0], false, { kind: "disabled" }],
      [[0, 0, 5, 0], false, { kind: "other" }],
      [[0, 0, 1, 10], false, { kind: "easyshift" }],
      [[9, 9, 9, 10], false, { kind: "easyshift" }],
      [[0, 0, 1, 1], false, { kind: "mouseFunction", id: "mouse.left" }],
      [[0, 0, 7, 1], false, { kind: "mouseFunction", id: "mouse.forward" }],
      [[0, 0, 4, 1], false, { kind: "other" }],
      [[0, 4, 0, 6], false, { kind: "key", usage: 4 }],
      [[0, 0, 0, 6], false, { kind: "other" }],
      [[1, 4, 0, 6], false, { kind: "other" }],
      [[0, 1, 2, 7], true, { kind: "macro", mode: 2 }],
      [[0, 1, 2, 7], false, { kind: "other" }],
      [[0, 0, 1, 2], false, { kind: "other" }],
    ];
    for (const [entry, slotRead, kind] of cases) expect(entryKind(entry, slotRead), toHex(entry)).toEqual(kind);
  });

  it("gives back what it was built from", () => {
    const entry = fc.tuple(fc.nat(255), fc.nat(255), fc.nat(255), fc.nat(255));
    fc.assert(
      fc.property(fc.nat(4), fc.array(entry, { minLength: 30, maxLength: 30 }), (profileIndex, entries) => {
        expect(parseButtonTable(table(profileIndex, entries))).toEqual({ profileIndex, entries, checksumOk: true });
      }),
    );
  });

  it("parses any bytes without throwing", () => {
    fc.assert(fc.property(fc.array(fc.integer()), (bytes) => void parseButtonTable(bytes)));
  });
});

describe("hex text", () => {
  it("round-trips and reads either case", () => {
    expect(toHex([0, 0x7d, 255])).toBe("00 7d ff");
    expect(fromHex("00 7D  ff")).toEqual({ ok: true, value: [0, 0x7d, 255] });
    expect(fromHex("")).toEqual({ ok: true, value: [] });
  });

  it.each(["0", "7g", "100", "0x7d"])("refuses %s", (text) => {
    expect(fromHex(text).ok).toBe(false);
  });
});

describe("buttons", () => {
  it("lists firmware and catalogue orders", () => {
    expect(BUTTONS_BY_FIRMWARE_INDEX.map((b) => b.firmwareIndex)).toEqual([...Array(15).keys()]);
    expect(BUTTONS.map((b) => b.id)).toEqual([
      "left", "right", "wheelClick", "wheelUp", "wheelDown", "tiltLeft", "tiltRight", "behindWheel",
      "topFront", "topRear", "sideFrontUp", "sideRearUp", "sideFrontDown", "sideRearDown", "easyShift",
    ]);
    expect(BUTTONS.filter((b) => b.positionConfirmed).map((b) => b.id)).toEqual([
      "left", "right", "wheelClick", "easyShift",
    ]);
  });

  it("gives factory actions", () => {
    expect(factoryAction("topRear", "primary")).toEqual({ kind: "fn", id: "dpi.down" });
    expect(factoryAction("easyShift", "primary")).toEqual({ kind: "fn", id: "easyshift" });
    expect(factoryAction("left", "shift")).toEqual({ kind: "fn", id: "disable" });
  });
});
