import fc from "fast-check";
import { describe, expect, test } from "vitest";
import { group, MAGIC, record, swarmFile as file, text, u16le, u32be, type RecordFields, type SwarmEvent as Event } from "../../tests/fixtures/swarm-file";
import { readSwarmFile, SWARM_MAX_BYTES, type SwarmFile } from "./swarm-file";

function read(bytes: Uint8Array): SwarmFile {
  const result = readSwarmFile(bytes);
  if (!result.ok) throw new Error(result.error);
  return result.value;
}

describe("reading", () => {
  test("two groups, records in file order, events become steps", () => {
    const bytes = file(
      group("Jeux", record({ name: "Fire", events: [[0xf0, 1, 30], [0xf0, 0, 50]] }), record({ name: "Café", events: [[0x04, 1, 0]] })),
      group("Bureau", record({ name: "Back", mode: 1, events: [[0xf3, 1, 10], [0xf3, 2, 20]] })),
    );
    const { groups, macros } = read(bytes);
    expect(groups).toBe(2);
    expect(macros.map((m) => [m.group, m.name])).toEqual([["Jeux", "Fire"], ["Jeux", "Café"], ["Bureau", "Back"]]);
    expect(macros[0]!.steps).toEqual([
      { t: "mouse", button: "left", down: true },
      { t: "delay", ms: 30 },
      { t: "mouse", button: "left", down: false },
    ]);
    expect(macros[1]!.steps).toEqual([{ t: "key", code: "KeyA", down: true }]);
    // Any action byte other than 1 is a release.
    expect(macros[2]!.steps.at(-1)).toEqual({ t: "mouse", button: "back", down: false });
  });

  test.each<[string, RecordFields, object]>([
    ["mode 0 with N = 1: once, no gap whatever the last delay", { count: 1, events: [[4, 1, 10], [4, 0, 70]] }, { mode: "once", count: 1, gapMs: 0 }],
    ["mode 0 with N = 0: once with count 1", { count: 0, events: [[4, 1, 10]] }, { mode: "once", count: 1, gapMs: 0 }],
    ["mode 0 with N = 3: repeat, the last delay as gap", { count: 3, events: [[4, 1, 10], [4, 0, 70]] }, { mode: "repeat", count: 3, gapMs: 70 }],
    ["mode 1: while held", { mode: 1, count: 5, events: [[4, 1, 10], [4, 0, 40]] }, { mode: "hold", count: 5, gapMs: 40 }],
    ["mode 2: toggle", { mode: 2, events: [[4, 1, 10], [4, 0, 40]] }, { mode: "toggle", count: 1, gapMs: 40 }],
    ["mode 7 counts as by count", { mode: 7, count: 2 }, { mode: "repeat", count: 2, gapMs: 0 }],
    ["no events: no gap", { mode: 1 }, { mode: "hold", count: 1, gapMs: 0 }],
  ])("%s", (_, fields, playback) => {
    expect(read(file(group("G", record(fields)))).macros[0]!.playback).toEqual(playback);
  });

  test("a 0 ms delay between two events gives no delay step; the last delay never does", () => {
    const [macro] = read(file(group("G", record({ count: 3, events: [[5, 1, 0], [5, 0, 0], [6, 1, 25], [6, 0, 90]] })))).macros;
    expect(macro!.steps.map((s) => (s.t === "delay" ? s.ms : s.t))).toEqual(["key", "key", "key", 25, "key"]);
  });

  test("empty group name (0xFFFFFFFF) and empty record name take the defaults", () => {
    const [macro] = read(file(group(null, record({ name: "" })))).macros;
    expect([macro!.group, macro!.name]).toEqual(["Swarm", "Macro"]);
    expect(read(file(group("", record({ name: "x" })))).macros[0]!.group).toBe("Swarm");
  });

  test("the name ends at its first zero byte; extra bytes after the events are skipped", () => {
    const bytes = file(group("G", record({ name: "Ab\0cd", tail: 13 }), record({ name: "Next" })));
    expect(read(bytes).macros.map((m) => m.name)).toEqual(["Ab", "Next"]);
  });

  test("mouse codes 240–244 are the five buttons, anything else a key usage", () => {
    const events: Event[] = [0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0x2c].map((code) => [code, 1, 0]);
    const steps = read(file(group("G", record({ events })))).macros[0]!.steps;
    expect(steps.map((s) => (s.t === "mouse" ? s.button : s.t === "key" ? s.code : s.t))).toEqual([
      "left", "right", "middle", "back", "forward", "Hid0xf5", "Space",
    ]);
  });

  test("group names are UTF-16 big-endian; a lone surrogate is replaced", () => {
    const lone = [...u32be(4), 0xd8, 0x00, 0x00, 0x41];
    const bytes = file(group("Été ✓", record({})), [...lone, ...u32be(1), ...record({})]);
    expect(read(bytes).macros.map((m) => m.group)).toEqual(["Été ✓", "\ufffdA"]);
  });

  test("a record declaring fewer bytes than its fields is read when the file goes on", () => {
    const rec = record({ name: "Short", events: [[4, 1, 10], [4, 0, 20]] });
    rec.splice(0, 4, ...u32be(3));
    expect(read(file(group("G", rec))).macros.map((m) => [m.name, m.steps.length])).toEqual([["Short", 3]]);
  });

  test("the next record starts its declared length after the start of the last one, even inside its fields", () => {
    const next = record({ name: "Next" });
    // The last event's delay bytes are the next record's length: 0x57 in big-endian order.
    const first = record({ name: "First", count: 2, events: [[4, 1, 10], [4, 0, 0x57000000]] });
    first.splice(0, 4, ...u32be(first.length - 8));
    const bytes = file([...text("G"), ...u32be(2), ...first, ...next.slice(4)]);
    expect(read(bytes).macros.map((m) => [m.name, m.playback.gapMs])).toEqual([["First", 0x57000000], ["Next", 0]]);
  });

  test.each([
    [2, false],
    [3, false],
    [4, true],
  ])("asked for at most 3 macros, a file of %i gives the first ones, and says whether it holds more", (count, more) => {
    const records = Array.from({ length: count }, (_, i) => record({ name: `M${i}` }));
    const result = readSwarmFile(file(group("G", ...records), group("H")), 3);
    expect(result).toMatchObject({ ok: true, value: { groups: 2, more } });
    expect(result.ok && result.value.macros.map((m) => m.name)).toEqual(["M0", "M1", "M2"].slice(0, count));
  });

  test("past the macros asked for, the rest of the file is not read", () => {
    const cutAfterTheFourth = file(group("G", ...Array.from({ length: 5 }, () => record({})))).slice(0, -10);
    expect(readSwarmFile(cutAfterTheFourth, 3)).toMatchObject({ ok: true, value: { more: true } });
  });

  test("an empty group counts as a group", () => {
    expect(read(file(group("A"), group("B", record({}))))).toMatchObject({ groups: 2, macros: [{ group: "B" }] });
  });
});

describe("refusals", () => {
  const good = [...file(group("G", record({ name: "One", events: [[4, 1, 10], [4, 0, 20]] })))];

  test.each<[string, number[], string]>([
    ["wrong magic", [...[..."ROCCAT02"].map((c) => c.charCodeAt(0)), ...good.slice(8)], "not a Swarm macro file"],
    ["shorter than the magic", MAGIC.slice(0, 5), "not a Swarm macro file"],
    ["empty", [], "not a Swarm macro file"],
    ["cut before the last event", good.slice(0, -1), "file ends early"],
    ["cut inside the group count", good.slice(0, 10), "file ends early"],
    ["huge group count", [...MAGIC, ...u32be(0xffffffff), ...group("G")], "file ends early"],
    ["huge macro count", [...MAGIC, ...u32be(1), ...text("G"), ...u32be(0xfffffffe), ...record({})], "file ends early"],
    ["huge string length", [...MAGIC, ...u32be(1), ...u32be(0xfffffffe)], "file ends early"],
    ["huge record length", [...MAGIC, ...u32be(1), ...text("G"), ...u32be(1), ...u32be(0xfffffff0), 0, 0], "file ends early"],
    ["a record shorter than its fields at the end of the file", [...MAGIC, ...u32be(1), ...text("G"), ...u32be(1), ...u32be(3), 0, 1, 0], "file ends early"],
  ])("%s", (_, bytes, error) => {
    expect(readSwarmFile(new Uint8Array(bytes))).toEqual({ ok: false, error });
  });

  describe("records overlapping each other are capped by the file's size", () => {
    const refused = { ok: false, error: "more macros or events than the file can hold" };
    const overlapping = (records: number[][], tail: number) =>
      new Uint8Array([...MAGIC, ...u32be(1), ...text("G"), ...u32be(records.length), ...records.flat(), ...Array<number>(tail).fill(0)]);

    test("records declaring the length 0: each one's fields hold the next one's length", () => {
      const bare = (n: number) => overlapping(Array.from({ length: n }, () => u32be(0)), 87);
      expect(readSwarmFile(bare(1))).toMatchObject({ ok: true, value: { macros: [{ name: "Macro" }] } });
      expect(readSwarmFile(bare(2))).toEqual(refused);
    });

    test("records 12 bytes apart all reading the same 4096 events", () => {
      // Each record's event count falls in the data bytes of the record seven places on.
      const records = Array.from({ length: 100 }, () => [...u32be(8), 0, ...u16le(4096), 0, 0, 0, 0, 0]);
      expect(readSwarmFile(overlapping(records, 87 + 8 * 4096))).toEqual(refused);
    });
  });

  test("a file over 16 MiB is refused before reading", () => {
    const big = new Uint8Array(SWARM_MAX_BYTES + 1);
    big.set(file(group("G", record({}))));
    expect(readSwarmFile(big)).toEqual({ ok: false, error: "file too large" });
  });

  test("random bytes, and real files cut or overwritten at random, give a file or the defined failure, never a throw", () => {
    const event = fc.tuple(fc.integer({ min: 0, max: 255 }), fc.integer({ min: 0, max: 2 }), fc.integer({ min: 0, max: 0xffffffff }));
    const rec = fc
      .record({ mode: fc.nat(3), count: fc.nat(4), name: fc.string({ maxLength: 9 }), events: fc.array(event, { maxLength: 6 }), tail: fc.nat(5) })
      .map((r) => record({ ...r, name: r.name.replace(/[^\x01-\xff]/g, "?") }));
    const validFile = fc
      .array(fc.tuple(fc.option(fc.string({ maxLength: 6 })), fc.array(rec, { maxLength: 3 })), { maxLength: 3 })
      .map((groups) => file(...groups.map(([name, records]) => group(name, ...records))));
    const damaged = fc
      .tuple(validFile, fc.nat(), fc.nat(), fc.integer({ min: 0, max: 255 }), fc.boolean())
      .map(([bytes, cut, at, value, truncate]) => {
        if (truncate) return bytes.subarray(0, cut % (bytes.length + 1));
        const copy = bytes.slice();
        copy[at % copy.length] = value;
        return copy;
      });
    fc.assert(
      fc.property(fc.oneof(fc.uint8Array({ maxLength: 300 }), validFile, damaged), (bytes) => {
        const result = readSwarmFile(bytes);
        if (!result.ok) expect(["not a Swarm macro file", "file ends early", "more macros or events than the file can hold"]).toContain(result.error);
        else {
          expect(result.value.macros.length).toBeLessThanOrEqual(bytes.length / 87);
          expect(result.value.macros.flatMap((m) => m.steps).filter((s) => s.t !== "delay").length).toBeLessThanOrEqual(bytes.length / 8);
        }
      }),
      { numRuns: 2000 },
    );
  });
});
