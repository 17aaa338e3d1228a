// The stage: the toolbar, the pad the inputs are received on, the chart of intervals and
// the newest events.
import { t } from "../../i18n";
import { h, icon, primaryButton, toast, toolButton , type El } from "../../kit";
import { barsPart, eventsPart, linePart, needsEventsPart, textPart, type Bind } from "./live";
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

function toolbar(session: Session, bind: Bind): El {
  const listening = session.listening;
  const clear = toolButton({ icon: "trash", label: t("tz.reset"), control: "tz-clear", class: "tz-needs-events", onClick: () => session.clear() });
  const copy = toolButton({ icon: "copy", label: t("tz.copy"), control: "tz-copy", class: "tz-needs-events", onClick: () => void copyLog(session) });
  return h(
    "div",
    { class: "tz-toolbar", role: "toolbar", ref: bind((bar) => needsEventsPart(bar)) },
    toolButton({
      icon: listening ? "stop" : "play",
      label: t(listening ? "tz.stop" : "tz.start"),
      control: "tz-toggle",
      pressed: listening,
      onClick: () => (listening ? session.stop() : session.start()),
    }),
    clear,
    h("span", { class: "tz-gap" }),
    copy,
  );
}

function pad(session: Session): El {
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
      "data-control": "tz-pad",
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
          primaryButton({ label: t("tz.start"), icon: "play", control: "tz-pad-start", onClick: startHere }),
        ],
  );
}

const sectionHead = (title: string, aside?: string) =>
  h("div", { class: "tz-sec-head" }, h("span", { class: "tz-sec-title" }, title), aside && h("span", { class: "tz-sec-aside" }, aside));

function intervals(bind: Bind): El {
  const top = h("span", { class: "tz-scale-top", ref: bind((el) => textPart(el, "scale")) });
  const plot = h("div", { class: "tz-plot", ref: bind(barsPart) });
  const line = h("div", { class: "tz-expected-line", ref: bind(linePart) });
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

function received(bind: Bind): El {
  const list = h("ol", { class: "tz-log", "aria-label": t("tz.log"), ref: bind(eventsPart) });
  return h("section", { class: "tz-section tz-section-log" }, sectionHead(t("tz.log")), list);
}

export function testStage(session: Session): El {
  const bind = session.live.column("stage");
  return h("div", { class: "tz-sheet" }, toolbar(session, bind), pad(session), intervals(bind), received(bind));
}
