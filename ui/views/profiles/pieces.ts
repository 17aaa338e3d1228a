// The pieces every column of the workspace shows: the slot tile and the state chips.
import { t } from "../../i18n";
import { chip, h, pill , type El } from "../../kit";

export const slotTile = (slot: number, size: "sm" | "lg" = "sm"): El =>
  h("span", { class: ["prof-tile", `prof-tile-${size}`], "aria-hidden": "true" }, String(slot));

export const activeChip = (): El => chip({ text: t("prof.now"), dot: "ok", title: t("prof.now") });

export const defaultChip = (): El => chip({ text: t("prof.default"), tone: "accent", title: t("prof.isDefault.d") });

/** The number of programs a profile lists, naming them in its tooltip. */
export const appsPill = (apps: readonly string[]): El => pill(apps.length, apps.join(", "));
