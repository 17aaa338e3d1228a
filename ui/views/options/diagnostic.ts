// The diagnostic report, copied for the user to paste when asking for help.
import { t } from "../../i18n";
import { toast } from "../../kit";
import type { OptionsContext } from "./context";

export async function copyDiagnostic(sync: OptionsContext["sync"]): Promise<void> {
  try {
    await navigator.clipboard.writeText(sync.diagnostic());
  } catch {
    // No clipboard (or no permission): the toast is shown all the same.
  }
  toast(t("opt.diag.done"), { icon: "copy" });
}
