// The small mark a function item carries for what the mouse can do with it.
import type { Support } from "../../formats";
import { t } from "../../i18n";
import { keepReason } from "./slot";

export interface SupportMark {
  text: string;
  title?: string;
}

export function supportMark(support: Support): SupportMark | undefined {
  switch (support.level) {
    case "keep":
      return { text: t("sup.notWritten"), title: keepReason(support.reason) };
    case "unconfirmed":
      return { text: t("sup.unconfirmed"), title: t("sup.unconfirmed.d") };
    case "macro":
      return { text: t("sup.macro") };
    case "ok":
      return undefined;
  }
}

/** A function the mouse would not get cannot be chosen, unless the slot already holds it. */
export const blocksChoice = (support: Support, current: boolean): boolean => support.level === "keep" && !current;
