// The update check the user asks for (Options, and the status bar's version button):
// a postponed version is offered again, and the outcome is told in a toast.
import { t } from "../../i18n";
import { toast } from "../../kit";
import { failureText } from "../../sync";
import type { UpdateOffers } from "./context";
import { openUpdatePopover } from "./update-popover";

const PILL_ID = "tb-upd";

export async function runManualUpdateCheck(updater: UpdateOffers): Promise<void> {
  const answer = await updater.checkNow();
  if (answer.kind === "update") {
    // The pill is shown by the offer's listeners; the popover hangs under it.
    toast(t("upd.pill", { v: answer.update.version }), {
      icon: "download",
      action: {
        label: t("upd.install"),
        run: () => {
          const pill = document.getElementById(PILL_ID);
          if (pill) openUpdatePopover(updater, pill);
        },
      },
    });
  } else if (answer.kind === "none") {
    toast(t("upd.none", { v: answer.current }), { icon: "check" });
  } else {
    toast(`${t("upd.error")} · ${failureText(answer.error)}`, { tone: "warn" });
  }
}
