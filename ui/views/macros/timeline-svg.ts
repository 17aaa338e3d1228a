// The timeline drawn as SVG: lane bands and labels, grid and axis, bars, ticks and gap.
import { formatNumber, t } from "../../i18n";
import { inputLabel } from "./input-label";
import { cutLabel, LABEL_WIDTH, LANE_HEIGHT, TOP_MARGIN, type Rect, type Timeline } from "./timeline";

const NS = "http://www.w3.org/2000/svg";
const RADIUS = 3;
const AXIS_TEXT_Y = 13;
const LABEL_X = 6;
const AXIS_END_ROOM = 24;

type Attrs = Readonly<Record<string, string | number>>;

function svg<K extends keyof SVGElementTagNameMap>(tag: K, attrs: Attrs, text?: string): SVGElementTagNameMap[K] {
  const el = document.createElementNS(NS, tag);
  for (const name in attrs) el.setAttribute(name, String(attrs[name]));
  if (text !== undefined) el.textContent = text;
  return el;
}

const rect = (r: Rect, cls: string) => svg("rect", { x: r.x, y: r.y, width: r.width, height: r.height, rx: RADIUS, class: cls });

const n = (v: number) => Math.round(v * 100) / 100;

/** A rounded rectangle as path data; many of them make one element. */
function roundedRect(r: Rect, radius: number): string {
  const q = Math.min(radius, r.width / 2, r.height / 2);
  const arc = (dx: number, dy: number) => `a${n(q)} ${n(q)} 0 0 1 ${n(dx)} ${n(dy)}`;
  return (
    `M${n(r.x + q)} ${n(r.y)}h${n(r.width - 2 * q)}${arc(q, q)}v${n(r.height - 2 * q)}${arc(-q, q)}` +
    `h${n(2 * q - r.width)}${arc(-q, -q)}v${n(2 * q - r.height)}${arc(q, -q)}z`
  );
}

/** One path for many rectangles: a long macro's bars cost a few elements, not hundreds. */
function rects(list: readonly Rect[], radius: number, cls: string): SVGPathElement | null {
  return list.length === 0 ? null : svg("path", { d: list.map((r) => roundedRect(r, radius)).join(""), class: cls });
}

export function drawTimeline(tl: Timeline): SVGSVGElement {
  const root = svg("svg", {
    class: "mac-tl",
    viewBox: `0 0 ${tl.width} ${tl.height}`,
    role: "img",
    "aria-label": t("mac.timeline"),
  });
  const plotBottom = TOP_MARGIN + tl.lanes.length * LANE_HEIGHT;
  const kinds = tl.lanes.map((lane) => lane.input.t);
  const parts: Array<SVGElement | null> = [
    rects(
      tl.lanes.map(({ band }) => ({ x: LABEL_WIDTH, y: band.y + 1, width: tl.width - LABEL_WIDTH, height: band.height - 2 })),
      RADIUS,
      "tl-band",
    ),
    tl.gap && rect(tl.gap, "tl-gap"),
    svg("path", { d: tl.marks.map((m) => `M${n(m.x)} ${TOP_MARGIN}V${plotBottom}`).join(""), class: "tl-grid" }),
  ];
  for (const [i, lane] of tl.lanes.entries()) {
    parts.push(svg("text", { x: LABEL_X, y: lane.band.y + lane.band.height / 2, class: "tl-label tl-" + kinds[i] }, cutLabel(inputLabel(lane.input))));
  }
  for (const [i, mark] of tl.marks.entries()) {
    const anchor = i === 0 ? "start" : mark.x > tl.width - AXIS_END_ROOM ? "end" : "middle";
    parts.push(
      svg("text", { x: n(mark.x), y: plotBottom + AXIS_TEXT_Y, "text-anchor": anchor, class: "tl-axis" }, formatNumber(mark.ms) + (i === 0 ? " ms" : "")),
    );
  }
  for (const kind of new Set(kinds)) {
    const mine = (m: { lane: number }) => kinds[m.lane] === kind;
    parts.push(rects(tl.bars.filter(mine), RADIUS, "tl-bar tl-" + kind), rects(tl.ticks.filter(mine), 1, "tl-tick tl-" + kind));
  }
  root.append(...parts.filter((el): el is SVGElement => el !== null));
  return root;
}
