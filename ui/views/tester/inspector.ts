// The inspector: the measures of the main input, the comparison with the chosen macro,
// the inputs received and what the measure is worth.
import { formatNumber, t } from "../../i18n";
import { card, h, icon, notice } from "../../kit";
import { expectedPeriod } from "./comparison";
import { differencePart, inputsPart, textPart, type Part } from "./live";
import { NONE, type Slot } from "./readout";
import type { Session } from "./session";

function stat(parts: Part[], label: string, slot: Slot, unit?: string): HTMLElement {
  const value = h("span", { class: "tz-num" });
  parts.push(textPart(value, slot));
  return h(
    "div",
    { class: "tz-stat" },
    h("div", { class: "tz-stat-label" }, label),
    h("div", { class: "tz-stat-value" }, value, unit && h("span", { class: "tz-unit" }, unit)),
  );
}

function comparison(session: Session, parts: Part[]): HTMLElement {
  const macro = session.compared();
  if (!macro) return h("p", { class: "tz-hint" }, t("tz.pickHint"));
  const expected = expectedPeriod(macro);
  const diff = h("b", { class: "tz-diff" });
  parts.push(differencePart(diff));
  return h(
    "div",
    { class: "tz-compare" },
    h("span", { class: "tz-expected" }, t("tz.expected", { name: macro.name, ms: expected === null ? NONE : formatNumber(expected) })),
    diff,
  );
}

function measures(session: Session, parts: Part[]): HTMLElement {
  const main = h("div", { class: "tz-main" });
  parts.push(textPart(main, "main"));
  return h(
    "section",
    { class: "card tz-measures" },
    h("div", { class: "tz-stat-label" }, t("tz.main")),
    main,
    h(
      "div",
      { class: "tz-stats" },
      stat(parts, t("tz.period"), "period", "ms"),
      stat(parts, t("mac.rate"), "rate", "/s"),
      stat(parts, t("tz.events"), "events"),
      stat(parts, t("tz.jitter"), "jitter", "ms"),
      stat(parts, t("tz.minmax"), "minmax", "ms"),
      stat(parts, t("tz.hold"), "hold", "ms"),
    ),
    comparison(session, parts),
  );
}

function inputsReceived(session: Session, parts: Part[]): HTMLElement {
  const list = h("ol", { class: "tz-inputs" });
  parts.push(inputsPart(list));
  return card({
    title: t("tz.inputs"),
    body: list,
    folded: session.inputsFolded,
    keep: "tz-inputs",
    onToggle: (folded) => (session.inputsFolded = folded),
  });
}

export function testInspectorHead(): HTMLElement {
  return h(
    "div",
    { class: "tz-head" },
    h("span", { class: "tz-head-tile" }, icon("target", 16)),
    h("div", { class: "tz-head-text" }, h("div", { class: "tz-head-kicker" }, t("ws.tester")), h("h2", { class: "tz-head-title" }, t("tz.measures"))),
  );
}

export function testInspectorBody(session: Session): HTMLElement {
  const parts: Part[] = [];
  const body = h(
    "div",
    { class: "tz-insp" },
    measures(session, parts),
    inputsReceived(session, parts),
    notice({ tone: "info", text: t("tz.note") }),
  );
  session.live.mount("inspector", body, parts, session.readout());
  return body;
}
