import { describe, expect, it } from "vitest";
import { placeTag, type Box } from "./tag-place";

const STAGE = { width: 700, height: 600 };
const TAG = { width: 160, height: 60 };
const zone = (left: number, top: number, right: number, bottom: number): Box => ({ left, top, right, bottom });

describe("the hovered zone's tag", () => {
  it.each<[string, Box, { left: number; top: number }]>([
    ["sits 14 px right of the zone, centred on it", zone(100, 200, 140, 260), { left: 154, top: 200 }],
    ["still fits right when it ends 12 px from the right edge", zone(400, 200, 514, 260), { left: 528, top: 200 }],
    ["goes 14 px left of the zone when it would end nearer the right edge", zone(400, 200, 515, 260), { left: 226, top: 200 }],
    ["keeps 12 px off the top", zone(100, 0, 140, 20), { left: 154, top: 12 }],
    ["keeps 12 px off the bottom", zone(100, 580, 140, 600), { left: 154, top: 528 }],
  ])("%s", (_, box, expected) => {
    expect(placeTag(box, TAG, STAGE)).toEqual(expected);
  });
});
