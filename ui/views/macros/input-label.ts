// What an input of a macro is called: a key's name, a mouse button, a wheel direction.
import { keyLabel, t } from "../../i18n";
import type { LaneInput } from "./timeline";

export function inputLabel(input: LaneInput): string {
  if (input.t === "key") return keyLabel(input.code);
  if (input.t === "mouse") return t(`mac.mb.${input.button}`);
  return t("mac.step.wheel", { dir: t(`mac.dir.${input.dir}`) });
}
