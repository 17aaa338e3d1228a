// The timeline drawn: lane labels and the time axis as text of the page, so they keep
// their size at every width, around an SVG plot of lane bands, grid, bars, ticks and gap
// that stretches only across (one chart unit is one pixel down).
import { formatNumber, t } from "../../i18n";
import { h, svg as node, type El } from "../../kit";
import { inputLabel } from "./input-label";
import { cutLabel, LABEL_WIDTH, TOP_MARGIN, type Rect, type Timeline } from "./timeline";

const RADIUS = 3;
const AXIS_END_ROOM = 24;

type Attrs = Readonly<Record<string, string | number>>;

const svg = (tag: keyof SVGElementTagNameMap, attrs: Attrs, ...children: El[]): El => node(tag, { attrs }, children);

// The plot is drawn in hundredths of a chart unit: whole numbers are written much faster
// than fractions, and a long macro's bars write hundreds of them at each change.
const PATH_UNIT = 100;
const n = (v: number) => Math.round(v * PATH_UNIT);

const rect = (r: Rect, cls: string) =>
  svg("rect", { x: n(r.x), y: n(r.y), width: n(r.width), height: n(r.height), rx: n(RADIUS), class: cls });

/** A rounded rectangle's outline after its start point, which lies (dx, dy) from its corner. */
interface Outline {
  dx: number;
  dy: number;
  rest: string;
}

function outline(width: number, height: number, radius: number): Outline {
  const q = Math.min(radius, width / 2, height / 2);
  const arc = (x: number, y: number) => `a${n(q)} ${n(q)} 0 0 1 ${n(x)} ${n(y)}`;
  // A bar as narrow as its rounding, as most of a long macro's are: two half circles and
  // two sides, half the text of the general form.
  if (2 * q === width) return { dx: 0, dy: q, rest: `${arc(width, 0)}v${n(height - 2 * q)}${arc(-width, 0)}z` };
  return {
    dx: q,
    dy: 0,
    rest: `h${n(width - 2 * q)}${arc(q, q)}v${n(height - 2 * q)}${arc(-q, q)}h${n(2 * q - width)}${arc(-q, -q)}v${n(2 * q - height)}${arc(q, -q)}z`,
  };
}

/** One path for many rounded rectangles: a long macro's bars cost a few elements, not hundreds. */
function rects(list: readonly Rect[], radius: number, cls: string): El | null {
  if (list.length === 0) return null;
  let d = "";
  // Bars mostly share their size: each size's outline is made once.
  let shape: Outline | null = null;
  let [width, height] = [NaN, NaN];
  for (const r of list) {
    if (shape === null || r.width !== width || r.height !== height) {
      [width, height] = [r.width, r.height];
      shape = outline(width, height, radius);
    }
    d += `M${n(r.x + shape.dx)} ${n(r.y + shape.dy)}${shape.rest}`;
  }
  return svg("path", { d, class: cls });
}

function plot(tl: Timeline, plotBottom: number): El {
  const plotWidth = tl.width - LABEL_WIDTH;
  const kinds = tl.lanes.map((lane) => lane.input.t);
  const parts: Array<El | null> = [
    rects(
      tl.lanes.map(({ band }) => ({ x: LABEL_WIDTH, y: band.y + 1, width: plotWidth, height: band.height - 2 })),
      RADIUS,
      "tl-band",
    ),
    tl.gap && rect(tl.gap, "tl-gap"),
    svg("path", { d: tl.marks.map((m) => `M${n(m.x)} ${n(TOP_MARGIN)}V${n(plotBottom)}`).join(""), class: "tl-grid" }),
  ];
  for (const kind of new Set(kinds)) {
    const mine = (m: { lane: number }) => kinds[m.lane] === kind;
    parts.push(rects(tl.bars.filter(mine), RADIUS, "tl-bar tl-" + kind), rects(tl.ticks.filter(mine), 1, "tl-tick tl-" + kind));
  }
  return svg(
    "svg",
    {
      class: "tl-plot",
      viewBox: `${n(LABEL_WIDTH)} 0 ${n(plotWidth)} ${n(plotBottom)}`,
      preserveAspectRatio: "none",
      height: plotBottom,
      "aria-hidden": "true",
    },
    ...parts.filter((el): el is El => el !== null),
  );
}

function axis(tl: Timeline): El {
  const plotWidth = tl.width - LABEL_WIDTH;
  return h(
    "div",
    { class: "tl-axis-row", "aria-hidden": "true" },
    tl.marks.map((mark, i) => {
      const anchor = i === 0 ? "start" : mark.x > tl.width - AXIS_END_ROOM ? "end" : "middle";
      const left = `${Math.round(((mark.x - LABEL_WIDTH) / plotWidth) * 10_000) / 100}%`;
      return h("span", { class: ["tl-axis", `tl-axis-${anchor}`], style: { left } }, formatNumber(mark.ms) + (i === 0 ? " ms" : ""));
    }),
  );
}

export function drawTimeline(tl: Timeline): El {
  const plotBottom = TOP_MARGIN + tl.lanes.reduce((sum, lane) => sum + lane.band.height, 0);
  return h(
    "div",
    { class: "mac-tl", role: "img", "aria-label": t("mac.timeline") },
    h(
      "div",
      { class: "tl-labels", style: { "padding-top": `${TOP_MARGIN}px` } },
      tl.lanes.map((lane) => {
        const label = inputLabel(lane.input);
        return h("span", { class: ["tl-label", "tl-" + lane.input.t], title: label }, cutLabel(label));
      }),
    ),
    plot(tl, plotBottom),
    axis(tl),
  );
}
