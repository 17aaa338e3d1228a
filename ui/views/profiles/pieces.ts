// The pieces every column of the workspace shows: the slot tile and the state chips.
import { t } from "../../i18n";
import { chip, h, pill } from "../../kit";

export const slotTile = (slot: number, size: "sm" | "lg" = "sm"): HTMLElement =>
  h("span", { class: ["prof-tile", `prof-tile-${size}`], "aria-hidden": "true" }, String(slot));

export const activeChip = (): HTMLElement => chip({ text: t("prof.now"), dot: "ok", title: t("prof.now") });

export const defaultChip = (): HTMLElement => chip({ text: t("prof.default"), tone: "accent", title: t("prof.isDefault.d") });

/** The number of programs a profile lists, naming them in its tooltip. */
export function appsPill(apps: readonly string[]): HTMLElement {
  const el = pill(apps.length);
  el.title = apps.join(", ");
  return el;
}
