// The Runs on card: the choice is kept and shown; every bound macro is written to the mouse.
import { t } from "../../i18n";
import { card, h, notice, segmented , type El } from "../../kit";
import type { Macro, RunOn, Store } from "../../model";

const CHOICES: readonly RunOn[] = ["engine", "device"];

export function runsOnCard(store: Store, macro: Macro): El {
  return card({
    id: "mac-runs-on",
    title: t("mac.runOn"),
    summary: t(`run.${macro.runOn}`),
    body: [
      segmented({
        items: CHOICES.map((value) => ({ value, label: t(`run.${value}`) })),
        value: macro.runOn,
        onChange: (runOn) => store.updateMacro(macro.id, { runOn }),
        full: true,
        size: "xs",
        label: t("mac.runOn"),
        control: "mac-run-on",
      }),
      h("p", { class: "mac-desc" }, t(`run.${macro.runOn}.d`)),
      macro.runOn === "engine" &&
        notice({ tone: "info", icon: "clock", text: [h("b", null, t("mac.timing")), " · ", t("mac.timing.d")] }),
    ],
  });
}
