// The timeline drawn as SVG: lane bands and labels, grid and axis, bars, ticks and gap.
import { keyLabel } from "../../formats";
import { formatNumber, t } from "../../i18n";
import { cutLabel, LABEL_WIDTH, LANE_HEIGHT, TOP_MARGIN, type LaneInput, type Rect, type Timeline } from "./timeline";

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

const rect = (r: Rect, cls: string, radius = RADIUS) =>
  svg("rect", { x: r.x, y: r.y, width: r.width, height: r.height, rx: radius, class: cls });

export function laneLabel(input: LaneInput): string {
  if (input.t === "key") return keyLabel(input.code);
  if (input.t === "mouse") return t("mac.mb." + input.button);
  return t("mac.step.wheel", { dir: t("mac.dir." + input.dir) });
}

export function drawTimeline(tl: Timeline): SVGSVGElement {
  const root = svg("svg", {
    class: "mac-tl",
    viewBox: `0 0 ${tl.width} ${tl.height}`,
    role: "img",
    "aria-label": t("mac.timeline"),
  });
  const plotBottom = TOP_MARGIN + tl.lanes.length * LANE_HEIGHT;
  const kinds = tl.lanes.map((lane) => "tl-" + lane.input.t);

  for (const [i, lane] of tl.lanes.entries()) {
    root.append(
      rect({ ...lane.band, x: LABEL_WIDTH, width: tl.width - LABEL_WIDTH, y: lane.band.y + 1, height: lane.band.height - 2 }, "tl-band"),
      svg("text", { x: LABEL_X, y: lane.band.y + lane.band.height / 2, class: "tl-label " + kinds[i] }, cutLabel(laneLabel(lane.input))),
    );
  }
  if (tl.gap) root.append(rect(tl.gap, "tl-gap"));
  for (const [i, mark] of tl.marks.entries()) {
    const anchor = i === 0 ? "start" : mark.x > tl.width - AXIS_END_ROOM ? "end" : "middle";
    root.append(
      svg("line", { x1: mark.x, x2: mark.x, y1: TOP_MARGIN, y2: plotBottom, class: "tl-grid" }),
      svg(
        "text",
        { x: mark.x, y: plotBottom + AXIS_TEXT_Y, "text-anchor": anchor, class: "tl-axis" },
        formatNumber(mark.ms) + (i === 0 ? " ms" : ""),
      ),
    );
  }
  for (const bar of tl.bars) root.append(rect(bar, "tl-bar " + kinds[bar.lane]));
  for (const tick of tl.ticks) root.append(rect(tick, "tl-tick " + kinds[tick.lane], 1));
  return root;
}
