// Banners at the top of the stage: files kept aside unread, the maker's program running,
// and unwritten changes while writing to the mouse is off.
import { t } from "../i18n";
import { button, confirmDialog, h, icon, type Child , type El } from "../kit";
import type { ShellContext } from "../views/shell-context";
import { keptFileBanners } from "./kept-files";
import type { Banner } from "../views/plug";

async function turnWritingOn(ctx: ShellContext, from: HTMLElement): Promise<void> {
  const confirmed = await confirmDialog({
    title: t("banner.writes.confirmT"),
    text: t("banner.writes.confirmD"),
    confirmLabel: t("banner.writes.fix"),
    cancelLabel: t("cancel"),
    closeLabel: t("close"),
    returnTo: from,
  });
  if (confirmed) ctx.store.setDeviceWrites(true);
}

/** The window's own banners, in their order. */
export function shellBanners(ctx: ShellContext): Banner[] {
  const { state } = ctx.sync;
  const banners: Banner[] = keptFileBanners(ctx.store);
  if (state.swarm) banners.push({ id: "swarm", tone: "danger", title: t("banner.swarm.t"), line: t("banner.swarm.s") });
  if (!ctx.store.cfg.deviceWrites && state.phase === "readonly" && state.queue > 0) {
    banners.push({
      id: "writes",
      tone: "warning",
      title: t("banner.writes.t", { n: state.queue }),
      line: t("banner.writes.s"),
      action: { label: t("banner.writes.fix"), run: (from) => void turnWritingOn(ctx, from) },
    });
  }
  return banners;
}

function bannerElement(banner: Banner): El {
  const { action } = banner;
  return h(
    "div",
    { class: ["banner", `banner-${banner.tone}`], role: banner.tone === "danger" ? "alert" : "status" },
    icon("warn", 16),
    h(
      "div",
      { class: "banner-text" },
      h("div", { class: "banner-title", title: banner.title }, banner.title),
      h("div", { class: ["banner-line", banner.wrap && "wrap"], title: banner.line }, banner.line),
    ),
    action &&
      button({
        label: action.label,
        size: "xs",
        variant: banner.tone === "danger" ? "danger" : "warning",
        control: `banner:${banner.id}`,
        onClick: (e) => action.run(e.currentTarget as HTMLElement),
      }),
  );
}

const TOAST_GAP = 8;

/**
 * Puts the toast column under the banners, however many there are, and tells the stage
 * where that column starts (`--toasts-top`, from the stage's top) so that what it draws
 * keeps clear of both.
 */
export function placeToasts(toasts: HTMLElement, column: HTMLElement | null, stage: HTMLElement): void {
  const below = column ? `${Math.ceil(column.getBoundingClientRect().bottom) + TOAST_GAP}px` : "";
  const moved = toasts.style.getPropertyValue("--toasts-below") !== below;
  if (moved) toasts.style.setProperty("--toasts-below", below);
  // The column's place depends on nothing else, so it is measured only when it moves.
  if (moved || stage.style.getPropertyValue("--toasts-top") === "") {
    const top = `${Math.ceil(toasts.getBoundingClientRect().top - stage.getBoundingClientRect().top)}px`;
    // Written only when it differs: the whole stage inherits it.
    if (stage.style.getPropertyValue("--toasts-top") !== top) stage.style.setProperty("--toasts-top", top);
  }
}

/** The column of banners with the workspace's note under them, or nothing when both are absent. */
export function bannerColumn(banners: readonly Banner[], note: Child = null): El | null {
  const noted = note !== null && note !== undefined && note !== false;
  return banners.length === 0 && !noted ? null : h("div", { class: "banners" }, banners.map(bannerElement), note);
}
