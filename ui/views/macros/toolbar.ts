// The editor's toolbar: Record/Stop, Add step with its menu, Test/Stop test, and the
// "Record the delays" switch with the fixed-delay hint.
import type { MouseButton, StepBody, WheelDirection } from "../../formats";
import { t } from "../../i18n";
import { h, openMenu, toggleSwitch, toolButton, type MenuEntry , type El } from "../../kit";
import type { Macro, Store } from "../../model";
import type { MacroActivity } from "./activity";
import { inputLabel } from "./input-label";
import { FIXED_DELAY_MS } from "./recording";
import { addedDelay, appendSteps, mouseClick, wheelNotch } from "./step-edits";

const MOUSE_BUTTONS: readonly MouseButton[] = ["left", "right", "middle", "back", "forward"];
const WHEEL_DIRECTIONS: readonly WheelDirection[] = ["up", "down"];

function addStepMenu(anchor: HTMLElement, store: Store, activity: MacroActivity, macroId: string): void {
  const append = (steps: StepBody[]) => () => void store.updateMacro(macroId, (m) => void (m.steps = appendSteps(m.steps, steps)));
  const entries: MenuEntry[] = [
    { label: t("mac.add.key") + "…", icon: "kbd", run: () => activity.waitForKey(macroId) },
    { label: t("mac.add.delay"), icon: "clock", run: append(addedDelay()) },
    { header: t("mac.add.mouse") },
    ...MOUSE_BUTTONS.map((button): MenuEntry => ({ label: inputLabel({ t: "mouse", button }), icon: "mouse", run: append(mouseClick(button)) })),
    { header: t("mac.add.wheel") },
    ...WHEEL_DIRECTIONS.map((dir): MenuEntry => ({
      label: inputLabel({ t: "wheel", dir }),
      icon: "wheel",
      run: append(wheelNotch(dir)),
    })),
  ];
  openMenu(anchor, entries, { label: t("mac.addStep") });
}

/** The flexible gap, holding the hint when delays are fixed: cut rather than wrapping the tools. */
function fixedDelayHint(recordDelays: boolean): El {
  if (recordDelays) return h("span", { class: "mac-toolbar-gap" });
  const hint = t("mac.recordFixed", { ms: FIXED_DELAY_MS });
  return h("span", { class: "mac-toolbar-gap mac-toolbar-hint", title: hint }, hint);
}

export function editorToolbar(store: Store, activity: MacroActivity, macro: Macro): El {
  const recordingThis = activity.recordingId() === macro.id;
  const playingThis = activity.playingId() === macro.id;
  return h(
    "div",
    { class: "mac-toolbar", role: "toolbar", "aria-label": macro.name },
    toolButton({
      icon: recordingThis ? "stop" : "record",
      label: t(recordingThis ? "mac.stop" : "mac.record"),
      pressed: recordingThis,
      class: "mac-record",
      control: "mac-record",
      onClick: () => (recordingThis ? activity.stopRecording() : activity.startRecording(macro.id)),
    }),
    toolButton({
      icon: "plus",
      label: t("mac.addStep"),
      disabled: activity.recordingId() !== null,
      control: "mac-add",
      onClick: (e) => addStepMenu(e.currentTarget as HTMLElement, store, activity, macro.id),
    }),
    toolButton({
      icon: playingThis ? "stop" : "play",
      label: t(playingThis ? "mac.testStop" : "mac.test"),
      pressed: playingThis,
      disabled: macro.steps.length === 0 || recordingThis,
      control: "mac-test",
      onClick: () => (playingThis ? activity.stopTest() : activity.startTest(macro.id)),
    }),
    h("span", { class: "mac-toolbar-sep", "aria-hidden": "true" }),
    toggleSwitch({
      checked: activity.recordDelays,
      label: t("mac.recordDelays"),
      control: "mac-record-delays",
      onChange: (on) => {
        activity.recordDelays = on;
        store.refresh();
      },
    }),
    fixedDelayHint(activity.recordDelays),
  );
}
