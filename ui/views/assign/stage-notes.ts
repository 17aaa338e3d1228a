// What the workspace adds to the stage's banner column: the warning of a profile
// without an Easy-Shift key, and the chip that says the Easy-Shift layer is shown.
import { t } from "../../i18n";
import { button, h, icon, type El } from "../../kit";
import type { Banner } from "../plug";
import type { AssignCommands } from "./commands";

export function noEasyShiftBanner(cmd: AssignCommands): Banner[] {
  if (cmd.store.hasEasyShift()) return [];
  return [
    {
      id: "noShift",
      tone: "warning",
      title: t("banner.noShift.t"),
      line: t("banner.noShift.s"),
      action: { label: t("banner.noShift.fix"), run: () => cmd.assign("easyShift", "primary", { kind: "fn", id: "easyshift" }) },
    },
  ];
}

export function shiftLayerChip(cmd: AssignCommands): El | null {
  if (cmd.store.ui.layer !== "shift") return null;
  return h(
    "div",
    { class: "as-layer-chip" },
    icon("layers", 12),
    h("span", { class: "as-layer-chip-text" }, h("b", null, t("layer.shift")), " · ", t("layer.shift.chip")),
    button({ label: t("layer.primary"), size: "xs", control: "chip-primary", onClick: () => cmd.setLayer("primary") }),
  );
}
