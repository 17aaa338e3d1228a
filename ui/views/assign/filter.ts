// The button list's filter: a button stays when the folded query is in its label or in
// either of its slot labels.
import { BUTTONS, type ButtonInfo, type Zone } from "../../formats";
import { t } from "../../i18n";
import { foldText } from "../../kit/fold";
import { slotOf, type SlotSource } from "./slot";

export interface ButtonGroup {
  zone: Zone;
  buttons: ButtonInfo[];
}

const ZONES: readonly Zone[] = ["top", "side"];

const textsOf = (source: SlotSource, button: ButtonInfo): string[] => [
  t(`btn.${button.id}`),
  slotOf(source, button.id, "primary").label,
  slotOf(source, button.id, "shift").label,
];

/** The groups that keep a button, Top then Side, buttons in catalogue order. */
export function filterButtons(query: string, source: SlotSource): ButtonGroup[] {
  const q = foldText(query.trim());
  const kept = BUTTONS.filter((b) => q === "" || textsOf(source, b).some((text) => foldText(text).includes(q)));
  return ZONES.map((zone) => ({ zone, buttons: kept.filter((b) => b.zone === zone) })).filter((g) => g.buttons.length > 0);
}
