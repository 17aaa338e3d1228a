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

const rect = (r: Rect, cls: string) => svg("rect", { x: r.x, y: r.y, width: r.width, height: r.height, rx: RADIUS, class: cls });

const n = (v: number) => Math.round(v * 100) / 100;

/** A rounded rectangle as path data; many of them make one element. */
function roundedRect(r: Rect, radius: number): string {
  const q = Math.min(radius, r.width / 2, r.height / 2);
  const arc = (dx: number, dy: number) => `a${n(q)} ${n(q)} 0 0 1 ${n(dx)} ${n(dy)}`;
  // A bar as narrow as its rounding, as most of a long macro's are: two half circles and
  // two sides, half the text of the general form.
  if (2 * q === r.width) return `M${n(r.x)} ${n(r.y + q)}${arc(r.width, 0)}v${n(r.height - 2 * q)}${arc(-r.width, 0)}z`;
  return (
    `M${n(r.x + q)} ${n(r.y)}h${n(r.width - 2 * q)}${arc(q, q)}v${n(r.height - 2 * q)}${arc(-q, q)}` +
    `h${n(2 * q - r.width)}${arc(-q, -q)}v${n(2 * q - r.height)}${arc(q, -q)}z`
  );
}

/** One path for many rectangles: a long macro's bars cost a few elements, not hundreds. */
function rects(list: readonly Rect[], radius: number, cls: string): El | null {
  return list.length === 0 ? null : svg("path", { d: list.map((r) => roundedRect(r, radius)).join(""), class: cls });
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
    svg("path", { d: tl.marks.map((m) => `M${n(m.x)} ${TOP_MARGIN}V${plotBottom}`).join(""), class: "tl-grid" }),
  ];
  for (const kind of new Set(kinds)) {
    const mine = (m: { lane: number }) => kinds[m.lane] === kind;
    parts.push(rects(tl.bars.filter(mine), RADIUS, "tl-bar tl-" + kind), rects(tl.ticks.filter(mine), 1, "tl-tick tl-" + kind));
  }
  return svg(
    "svg",
    {
      class: "tl-plot",
      viewBox: `${LABEL_WIDTH} 0 ${plotWidth} ${plotBottom}`,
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
      const left = `${n(((mark.x - LABEL_WIDTH) / plotWidth) * 100)}%`;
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
