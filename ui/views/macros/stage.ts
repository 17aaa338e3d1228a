// The stage: the step editor of the selected macro, with the recording zone, the
// timeline, the unbalanced-input notice and the step list.
import { lang, t } from "../../i18n";
import { button, emptyState, h, memo, notice, primaryButton, type Child, type El } from "../../kit";
import { newMacro, type Macro, type MacroFigures, type Store } from "../../model";
import type { ShellContext } from "../shell-context";
import { LIVE_LINE_ID, type MacroActivity } from "./activity";
import { RECORDING_ZONE } from "./recorder";
import { stepList } from "./step-list";
import { figuresOf, liveLine, msText } from "./summary";
import { openTemplates } from "./templates";
import { timelineOf } from "./timeline";
import { drawTimeline } from "./timeline-svg";
import { editorToolbar } from "./toolbar";

const section = (title: string, aside: Child, ...body: Child[]) =>
  h("section", { class: "mac-section" }, h("div", { class: "mac-section-head" }, h("h3", null, title), h("span", null, aside)), body);

function recordingZone(macro: Macro, figures: MacroFigures): El {
  return h(
    "div",
    { class: RECORDING_ZONE },
    h("div", { class: "mac-rec-title" }, h("span", { class: "mac-rec-dot", "aria-hidden": "true" }), t("mac.record")),
    h("div", { class: "mac-rec-line" }, t("mac.recording")),
    h("div", { class: "mac-rec-live", id: LIVE_LINE_ID, "aria-live": "off" }, liveLine(macro, figures)),
  );
}

function emptyMacro(store: Store, activity: MacroActivity, macro: Macro): El {
  return emptyState({
    icon: "macro",
    title: t("mac.empty.t"),
    text: t("mac.empty.d"),
    actions: h(
      "div",
      { class: "mac-empty-actions" },
      primaryButton({ label: t("mac.record"), icon: "record", control: "mac-empty-record", onClick: () => activity.startRecording(macro.id) }),
      button({
        label: t("ol.templates"),
        icon: "wand",
        control: "mac-empty-templates",
        onClick: (e) => openTemplates(e.currentTarget as HTMLElement, store),
      }),
    ),
  });
}

function noMacro(store: Store, activity: MacroActivity): El {
  return emptyState({
    icon: "macro",
    title: t("mac.none.t"),
    text: t("mac.none.d"),
    actions: primaryButton({
      label: t("ol.newMacro"),
      icon: "plus",
      control: "mac-none-new",
      onClick: () => {
        activity.stop();
        store.addMacro(newMacro());
      },
    }),
  });
}

function sheet(store: Store, activity: MacroActivity, macro: Macro, recording: boolean): El {
  const figures = figuresOf(store, macro);
  const inputs = macro.steps.some((step) => step.t !== "delay");
  const steps = macro.steps.length > 0 ? stepList(store, activity, macro) : null;
  return h(
    "div",
    { class: "mac-sheet", on: { scroll: () => steps?.follow() } },
    recording && recordingZone(macro, figures),
    inputs && section(t("mac.timeline"), msText(figures.totalDelayMs), drawTimeline(timelineOf(macro.steps, macro.playback))),
    !recording && figures.unreleased > 0 && notice({ tone: "warn", text: t("mac.unbalanced", { n: figures.unreleased }) }),
    steps ? section(t("mac.steps"), macro.steps.length, steps.el) : !recording && emptyMacro(store, activity, macro),
  );
}

export function macrosStage(ctx: ShellContext, activity: MacroActivity): Child {
  const { store } = ctx;
  const macro = store.ui.selMacro === null ? undefined : store.macro(store.ui.selMacro);
  if (!macro) return noMacro(store, activity);
  const recording = activity.recordingId() === macro.id;
  return h(
    "div",
    { class: "mac-stage" },
    editorToolbar(store, activity, macro),
    memo([store.revision, macro, recording, activity.playingStep(), lang()], () => sheet(store, activity, macro, recording)),
  );
}
