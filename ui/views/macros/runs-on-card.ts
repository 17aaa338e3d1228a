// The Runs on card: the choice is kept and shown; every bound macro is written to the mouse.
import { lang, t } from "../../i18n";
import { card, h, memo, notice, segmented, type El } from "../../kit";
import type { Macro, RunOn, Store } from "../../model";

const CHOICES: readonly RunOn[] = ["engine", "device"];

/** Drawn again only when the choice changed, not at each edit of the steps. */
export const runsOnCard = (store: Store, macro: Macro): El => memo([macro, macro.runOn, lang()], () => runsOn(store, macro));

function runsOn(store: Store, macro: Macro): El {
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
