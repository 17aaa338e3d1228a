// The menu of the four templates, from the outliner's foot and the empty macro.
import { t } from "../../i18n";
import { openMenu } from "../../kit";
import { macroFromTemplate, TEMPLATE_IDS, type Store } from "../../model";

/** Each template becomes a new macro of the library, selected. */
export function openTemplates(anchor: HTMLElement, store: Store): void {
  openMenu(
    anchor,
    TEMPLATE_IDS.map((id) => ({ label: t(`tpl.${id}`), icon: "macro" as const, run: () => store.addMacro(macroFromTemplate(id)) })),
    { label: t("ol.templates") },
  );
}
