// The mouse pictures: the view box, the two views (from above and from the left side,
// front up) with their outlines, and every button's hot zone, in each view's own
// coordinates. The hot zones sit exactly in the boxes the buttons are known by.
import type { ButtonId, Zone } from "../../formats";

export const VIEW_BOX = { x: 110, y: 40, width: 680, height: 560 } as const;
export const VIEW_SCALE = 1.12;

export interface HotZoneShape {
  button: ButtonId;
  /** Path data in the view's coordinates. */
  d: string;
}

export interface MouseView {
  zone: Zone;
  /** Where the view's origin sits in the picture (scaled by VIEW_SCALE). */
  at: { x: number; y: number };
  /** The body's outline, filled faintly. */
  body: string;
  /** Plain lines over the body. */
  lines: readonly string[];
  zones: readonly HotZoneShape[];
  label: { x: number; y: number };
}

/** A rectangle with its own radius per corner: top-left, top-right, bottom-right, bottom-left. */
function roundedRect(x: number, y: number, w: number, h: number, [tl, tr, br, bl]: readonly [number, number, number, number]): string {
  const r = x + w;
  const b = y + h;
  return [
    `M${x + tl} ${y}H${r - tr}`,
    tr ? `A${tr} ${tr} 0 0 1 ${r} ${y + tr}` : "",
    `V${b - br}`,
    br ? `A${br} ${br} 0 0 1 ${r - br} ${b}` : "",
    `H${x + bl}`,
    bl ? `A${bl} ${bl} 0 0 1 ${x} ${b - bl}` : "",
    `V${y + tl}`,
    tl ? `A${tl} ${tl} 0 0 1 ${x + tl} ${y}` : "",
    "Z",
  ].join("");
}

const bar = (x: number, y: number, w: number, h: number): string => roundedRect(x, y, w, h, [w / 2, w / 2, w / 2, w / 2]);
const polygon = (...points: ReadonlyArray<readonly [number, number]>): string =>
  "M" + points.map(([x, y]) => `${x} ${y}`).join("L") + "Z";

/** The mirror image across the top view's centre line, x = 130. */
const mirrored = (d: string): string =>
  d.replace(/([MLHCQ])([^MLHCQVZ]*)/g, (_, cmd: string, args: string) => {
    const numbers = args.trim().split(/[\s,]+/).map(Number);
    const flipped = cmd === "H" ? numbers.map((x) => 260 - x) : numbers.map((v, i) => (i % 2 === 0 ? 260 - v : v));
    return cmd + flipped.join(" ");
  });

const LEFT_BUTTON = "M117 206L56 206C57 176 60 150 62 120C63 76 70 42 100 32Q108 30 117 30Z";

const TOP: MouseView = {
  zone: "top",
  at: { x: 150, y: 60 },
  body:
    "M130 20C162 20 186 26 200 42C213 58 217 96 218 150C218 200 224 250 226 300C228 360 210 416 168 432" +
    "C150 440 110 440 92 432C50 416 30 370 30 310C30 260 40 220 42 180C43 140 44 96 47 66C50 46 74 20 130 20Z",
  lines: [
    "M43 212C90 217 170 217 219 212",
    "M130 318a9 9 0 1 0 0.01 0M130 324.6a2.4 2.4 0 1 0 0.01 0",
  ],
  zones: [
    { button: "left", d: LEFT_BUTTON },
    { button: "right", d: mirrored(LEFT_BUTTON) },
    { button: "wheelUp", d: polygon([130, 36], [136, 44], [124, 44]) },
    { button: "wheelClick", d: bar(121, 47, 18, 60) },
    { button: "wheelDown", d: polygon([124, 112], [136, 112], [130, 120]) },
    { button: "tiltLeft", d: polygon([104, 77], [111, 70], [111, 84]) },
    { button: "tiltRight", d: polygon([156, 77], [149, 70], [149, 84]) },
    { button: "behindWheel", d: bar(122, 128, 16, 48) },
    { button: "topFront", d: polygon([48, 70], [60, 68], [58, 104], [46, 102]) },
    { button: "topRear", d: polygon([46, 108], [60, 106], [57, 142], [45, 140]) },
  ],
  label: { x: 130, y: 462 },
};

const SIDE: MouseView = {
  zone: "side",
  at: { x: 580, y: 92 },
  body:
    "M16 40C16 14 30 -2 60 -4C84 -6 100 2 108 18C118 40 128 74 136 108C146 150 158 200 160 250" +
    "C162 300 152 350 126 378C104 398 70 404 40 402C24 401 16 392 16 376Z",
  lines: ["M66 -3C76 8 80 22 84 36L96 72L110 108C124 122 136 146 139 186C142 236 138 290 122 334C110 364 92 384 66 398"],
  zones: [
    { button: "topFront", d: polygon([62, 36], [84, 36], [96, 72], [78, 72]) },
    { button: "topRear", d: polygon([78, 72], [96, 72], [110, 108], [92, 108]) },
    { button: "sideFrontDown", d: roundedRect(78, 120, 21, 62, [9, 3, 3, 3]) },
    { button: "sideFrontUp", d: roundedRect(102, 120, 24, 62, [3, 9, 3, 3]) },
    { button: "sideRearDown", d: roundedRect(78, 186, 21, 60, [3, 3, 3, 9]) },
    { button: "sideRearUp", d: roundedRect(102, 186, 24, 60, [3, 3, 9, 3]) },
    { button: "easyShift", d: bar(30, 154, 12, 132) },
  ],
  label: { x: 85, y: 412 },
};

export const MOUSE_VIEWS: readonly MouseView[] = [TOP, SIDE];
