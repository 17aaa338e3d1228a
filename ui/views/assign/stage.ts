// The stage: the mouse from above and from the side with a hot zone on every button,
// the floating tag of the hovered zone, the hint and the legend.
import { buttonById, type ButtonId, type Layer } from "../../formats";
import { lang, t } from "../../i18n";
import { h, icon, keyCap, memo, svg, type El } from "../../kit";
import type { AssignCommands } from "./commands";
import { MOUSE_VIEWS, VIEW_BOX, VIEW_SCALE, type HotZoneShape, type MouseView } from "./drawing";
import { hideTag, highlightButton, showTag } from "./hover";
import { layerShort, slotOf, type Slot } from "./slot";
import { isOff } from "./tiles";

const LAYERS: readonly Layer[] = ["primary", "shift"];

/** The state classes of a zone, drawn from the current layer's slot. */
function zoneClasses(slot: Slot, selected: boolean): string[] {
  const held = slot.action;
  return [
    "hz",
    selected ? "sel" : "",
    !slot.notApplicable && held.kind === "macro" ? "macro" : "",
    !slot.notApplicable && held.kind === "fn" && held.id === "easyshift" ? "es" : "",
    isOff(slot) ? "off" : "",
  ].filter(Boolean);
}

function tagContent(cmd: AssignCommands, button: ButtonId): El[] {
  const current = cmd.store.ui.layer;
  return [
    h("div", { class: "as-tag-title" }, t(`btn.${button}`)),
    ...LAYERS.map((layer) => {
      const slot = slotOf(cmd.store, button, layer);
      return h(
        "div",
        { class: ["as-tag-line", layer === current && "current"] },
        h("b", null, layerShort(layer)),
        h("span", { class: "as-tag-fn" }, slot.label),
        slot.locked && icon("lock", 10),
      );
    }),
  ];
}

/** The stage's floating tag, beside the zone's pictures. */
const tagOf = (zone: Element): HTMLElement => zone.closest(".as-stage")!.querySelector<HTMLElement>(":scope > .as-tag")!;

function hotZone(cmd: AssignCommands, shape: HotZoneShape): El {
  const { ui } = cmd.store;
  const slot = slotOf(cmd.store, shape.button, ui.layer);
  return svg("path", {
    key: shape.button,
    attrs: {
      d: shape.d,
      class: zoneClasses(slot, ui.selBtn === shape.button).join(" "),
      role: "button",
      "aria-label": t(`btn.${shape.button}`),
      "data-btn": shape.button,
    },
    on: {
      mouseenter: (e) => {
        const zone = e.currentTarget as Element;
        const tag = tagOf(zone);
        highlightButton(zone.ownerDocument, shape.button);
        showTag(tag.parentElement!, tag, zone, tagContent(cmd, shape.button));
      },
      mouseleave: (e) => {
        const zone = e.currentTarget as Element;
        highlightButton(zone.ownerDocument, null);
        hideTag(tagOf(zone));
      },
    },
  });
}

function view(cmd: AssignCommands, v: MouseView): El {
  return svg(
    "g",
    { attrs: { transform: `translate(${v.at.x} ${v.at.y}) scale(${VIEW_SCALE})` } },
    svg("path", { attrs: { d: v.body, class: "as-body" } }),
    v.lines.map((d) => svg("path", { attrs: { d, class: "as-line" } })),
    v.zones.map((shape) => hotZone(cmd, shape)),
    svg(
      "text",
      { attrs: { x: v.label.x, y: v.label.y, class: "as-view-label", "aria-hidden": "true" } },
      t(`zone.${v.zone}`).toLocaleUpperCase(lang()),
    ),
  );
}

function picture(cmd: AssignCommands): El {
  return svg(
    "svg",
    {
      attrs: {
        class: "as-pic",
        viewBox: `${VIEW_BOX.x} ${VIEW_BOX.y} ${VIEW_BOX.width} ${VIEW_BOX.height}`,
        preserveAspectRatio: "xMidYMid meet",
        role: "group",
        "aria-label": t("stage.views"),
      },
      on: {
        click: (e) => {
          const zone = (e.target as Element).closest("[data-btn]");
          const id = zone?.getAttribute("data-btn");
          cmd.select(id && buttonById(id) ? (id as ButtonId) : null);
        },
      },
    },
    MOUSE_VIEWS.map((v) => view(cmd, v)),
  );
}

function hint(): El {
  return h(
    "div",
    { class: "as-hint" },
    h("span", null, t("stage.hint")),
    h(
      "span",
      { class: "as-hint-keys" },
      h("span", { class: "as-hint-sep", "aria-hidden": "true" }),
      keyCap("1"),
      h("span", null, t("layer.primary")),
      keyCap("2"),
      h("span", null, t("layer.shift")),
    ),
  );
}

/** Folded at every render; its head opens it in place. */
function legend(): El {
  const swatch = (kind: string, label: string) =>
    h("div", { class: "as-legend-item" }, h("span", { class: ["as-swatch", `as-swatch-${kind}`] }), label);
  const body = h(
    "div",
    { class: "as-legend-body", id: "as-legend-body", hidden: true },
    swatch("sel", t("stage.sel")),
    swatch("macro", t("cat.macros")),
    swatch("es", t("fn.easyshift")),
    swatch("off", t("fn.disable")),
  );
  return h(
    "div",
    { class: "as-legend" },
    body,
    h(
    "button",
    {
      type: "button",
      class: "as-legend-head",
      "aria-expanded": false,
      "aria-controls": "as-legend-body",
      "data-control": "legend",
      on: {
        click: (e) => {
          const head = e.currentTarget;
          const body = head.ownerDocument.getElementById("as-legend-body")!;
          body.hidden = !body.hidden;
          head.setAttribute("aria-expanded", String(!body.hidden));
        },
      },
    },
    h("span", null, t("stage.legend")),
    icon("up", 10, "as-legend-chev"),
  ),
  );
}

export function buildStage(cmd: AssignCommands): El {
  return h(
    "div",
    { class: "as-stage" },
    memo([cmd.store.revision, cmd.store.ui.layer, cmd.store.ui.selBtn, lang()], () => picture(cmd)),
    hint(),
    legend(),
    h("div", { class: "as-tag", hidden: true, "aria-hidden": "true" }),
  );
}
