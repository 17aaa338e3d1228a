// The popover of the offered update, under the title bar's pill: release notes, the
// install hint, "Later" and "Install and restart".
import "./update-popover.css";
import { t } from "../../i18n";
import { button, closeFloating, h, openPopover, primaryButton, setBusy, toast } from "../../kit";
import { failureText } from "../../sync";
import type { UpdateOffers } from "./context";

export function openUpdatePopover(updater: UpdateOffers, pill: HTMLElement): void {
  const offer = updater.offered;
  if (!offer) return;
  const title = t("upd.title", { v: offer.version });
  let popover: HTMLElement | null = null;
  const later = button({
    label: t("upd.later"),
    class: "upd-later",
    onClick: () => {
      updater.postpone();
      closeFloating();
    },
  });
  const install = primaryButton({
    label: t("upd.install"),
    icon: "download",
    autofocus: true,
    onClick: async (e) => {
      const button = e.currentTarget as HTMLButtonElement;
      if (button.classList.contains("busy")) return;
      const restore = setBusy(button, t("upd.installing"));
      const later = button.parentElement!.querySelector<HTMLButtonElement>(".upd-later")!;
      later.disabled = true;
      const done = await updater.install(offer);
      // On success the host replaces the program and restarts it; the button stays busy.
      if (done.ok) return;
      restore();
      if (popover?.isConnected) closeFloating();
      toast(`${t("upd.failed")} · ${failureText(done.error)}`, { tone: "bad" });
    },
  });
  popover = openPopover(
    pill,
    [
      h("h3", { class: "upd-title" }, title),
      h("div", { class: "upd-notes" }, offer.notes || `Quillspark v${offer.version}`),
      h("p", { class: "upd-hint" }, t("upd.uac", { cur: offer.current })),
      h("div", { class: "upd-actions" }, later, install),
    ],
    { label: title, align: "end", class: "upd-popover" },
  );
  popover?.querySelector<HTMLElement>("[data-autofocus]")?.focus({ preventScroll: true });
}
