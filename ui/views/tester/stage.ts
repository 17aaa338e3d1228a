// The stage: the toolbar, the pad the inputs are received on, the chart of intervals and
// the newest events.
import { t } from "../../i18n";
import { h, icon, primaryButton, toast, toolButton } from "../../kit";
import { barsPart, eventsPart, linePart, needsEventsPart, textPart, type Part } from "./live";
import { PAD_CLASS } from "./listen";
import { logText } from "./log";
import type { Session } from "./session";

async function copyLog(session: Session): Promise<void> {
  try {
    await navigator.clipboard.writeText(logText(session.log));
  } catch {
    return; // no clipboard (or no permission): nothing was copied
  }
  toast(t("mac.copied"), { icon: "copy" });
}

function toolbar(session: Session, parts: Part[]): HTMLElement {
  const listening = session.listening;
  const clear = toolButton({ icon: "trash", label: t("tz.reset"), keep: "tz-clear", onClick: () => session.clear() });
  const copy = toolButton({ icon: "copy", label: t("tz.copy"), keep: "tz-copy", onClick: () => void copyLog(session) });
  parts.push(needsEventsPart(clear), needsEventsPart(copy));
  return h(
    "div",
    { class: "tz-toolbar", role: "toolbar" },
    toolButton({
      icon: listening ? "stop" : "play",
      label: t(listening ? "tz.stop" : "tz.start"),
      keep: "tz-toggle",
      pressed: listening,
      onClick: () => (listening ? session.stop() : session.start()),
    }),
    clear,
    h("span", { class: "tz-gap" }),
    copy,
  );
}

function pad(session: Session): HTMLElement {
  const listening = session.listening;
  const startHere = () => {
    session.start();
    document.querySelector<HTMLElement>("." + PAD_CLASS)?.focus();
  };
  return h(
    "div",
    {
      class: [PAD_CLASS, listening && "armed"],
      tabIndex: 0,
      role: "group",
      "aria-label": t("tz.title"),
      "data-keep": "tz-pad",
    },
    listening
      ? [
          h("div", { class: "tz-pad-title" }, h("span", { class: "tz-live-dot", "aria-hidden": "true" }), t("tz.live")),
          h("p", { class: "tz-pad-text" }, t("tz.liveD")),
        ]
      : [
          h("div", { class: "tz-pad-icon" }, icon("target", 16)),
          h("div", { class: "tz-pad-title" }, t("tz.title")),
          h("p", { class: "tz-pad-text" }, t("tz.idleD")),
          primaryButton({ label: t("tz.start"), icon: "play", keep: "tz-pad-start", onClick: startHere }),
        ],
  );
}

const sectionHead = (title: string, aside?: string) =>
  h("div", { class: "tz-sec-head" }, h("span", { class: "tz-sec-title" }, title), aside && h("span", { class: "tz-sec-aside" }, aside));

function intervals(parts: Part[]): HTMLElement {
  const top = h("span", { class: "tz-scale-top" });
  const plot = h("div", { class: "tz-plot" });
  const line = h("div", { class: "tz-expected-line" });
  parts.push(textPart(top, "scale"), barsPart(plot), linePart(line));
  return h(
    "section",
    { class: "tz-section" },
    sectionHead(t("tz.intervals"), t("tz.last60")),
    h(
      "div",
      { class: "tz-chart", role: "img", "aria-label": t("tz.intervals") },
      h("div", { class: "tz-scale" }, top, h("span", { class: "tz-scale-zero" }, "0")),
      h("div", { class: "tz-plot-frame" }, plot, line),
    ),
  );
}

function received(parts: Part[]): HTMLElement {
  const list = h("ol", { class: "tz-log", "data-keep-scroll": "tz-log", "aria-label": t("tz.log") });
  parts.push(eventsPart(list));
  return h("section", { class: "tz-section tz-section-log" }, sectionHead(t("tz.log")), list);
}

export function testStage(session: Session): HTMLElement {
  const parts: Part[] = [];
  const sheet = h(
    "div",
    { class: "tz-sheet", "data-keep-scroll": "tz-sheet" },
    toolbar(session, parts),
    pad(session),
    intervals(parts),
    received(parts),
  );
  session.live.mount("stage", sheet, parts, session.readout());
  return sheet;
}
