// The inspector: the measures of the main input, the comparison with the chosen macro,
// the inputs received and what the measure is worth.
import { formatNumber, t } from "../../i18n";
import { card, h, icon, notice , type El } from "../../kit";
import { expectedPeriod } from "./comparison";
import { differencePart, inputsPart, textPart, type Bind } from "./live";
import { NONE, type Slot } from "./readout";
import type { Session } from "./session";

function stat(bind: Bind, label: string, slot: Slot, unit?: string): El {
  const value = h("span", { class: "tz-num", ref: bind((el) => textPart(el, slot)) });
  return h(
    "div",
    { class: "tz-stat" },
    h("div", { class: "tz-stat-label" }, label),
    h("div", { class: "tz-stat-value" }, value, unit && h("span", { class: "tz-unit" }, unit)),
  );
}

function comparison(session: Session, bind: Bind): El {
  const macro = session.compared();
  if (!macro) return h("p", { class: "tz-hint" }, t("tz.pickHint"));
  const expected = expectedPeriod(macro);
  const diff = h("b", { class: "tz-diff", ref: bind(differencePart) });
  return h(
    "div",
    { class: "tz-compare" },
    h("span", { class: "tz-expected" }, t("tz.expected", { name: macro.name, ms: expected === null ? NONE : formatNumber(expected) })),
    diff,
  );
}

function measures(session: Session, bind: Bind): El {
  const main = h("div", { class: "tz-main", ref: bind((el) => textPart(el, "main")) });
  return h(
    "section",
    { class: "card tz-measures" },
    h("div", { class: "tz-stat-label" }, t("tz.main")),
    main,
    h(
      "div",
      { class: "tz-stats" },
      stat(bind, t("tz.period"), "period", "ms"),
      stat(bind, t("mac.rate"), "rate", "/s"),
      stat(bind, t("tz.events"), "events"),
      stat(bind, t("tz.jitter"), "jitter", "ms"),
      stat(bind, t("tz.minmax"), "minmax", "ms"),
      stat(bind, t("tz.hold"), "hold", "ms"),
    ),
    comparison(session, bind),
  );
}

function inputsReceived(session: Session, bind: Bind): El {
  const list = h("ol", { class: "tz-inputs", ref: bind(inputsPart) });
  return card({
    id: "tz-inputs",
    title: t("tz.inputs"),
    body: list,
    folded: session.inputsFolded,
    control: "tz-inputs",
    onToggle: (folded) => (session.inputsFolded = folded),
  });
}

export function testInspectorHead(): El {
  return h(
    "div",
    { class: "tz-head" },
    h("span", { class: "tz-head-tile" }, icon("target", 16)),
    h("div", { class: "tz-head-text" }, h("div", { class: "tz-head-kicker" }, t("ws.tester")), h("h2", { class: "tz-head-title" }, t("tz.measures"))),
  );
}

export function testInspectorBody(session: Session): El {
  const bind = session.live.column("inspector");
  return h(
    "div",
    { class: "tz-insp" },
    measures(session, bind),
    inputsReceived(session, bind),
    notice({ tone: "info", text: t("tz.note") }),
  );
}
