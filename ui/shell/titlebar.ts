// The title bar: kind label, the centre (device, battery, active profile), the update
// pill, Options and the window buttons.
import type { Access } from "../access";
import { lang, t } from "../i18n";
import { draw, h, icon, memo, setAttr, setFlag, setText, type Child } from "../kit";
import type { ShellActions } from "./actions";
import { batteryFacts, type BatteryFacts } from "./battery";
import type { ShellContext } from "../views/shell-context";
import { installDragRegion } from "./drag";
import type { Skeleton } from "./skeleton";
import type { OptionsView } from "../views/plug";

/** First thing at start, so the borderless window can be moved and closed whatever follows. */
export function wireWindowButtons(sk: Skeleton, win: Access["win"]): void {
  const act = (action: Parameters<Access["win"]>[0]) => () => win(action);
  sk["tb-min"].addEventListener("click", act("minimize"));
  sk["tb-max"].addEventListener("click", act("toggleMaximize"));
  sk["tb-close"].addEventListener("click", act("close"));
  nameWindowButtons(sk);
  installDragRegion(sk.titlebar, win);
}

function nameWindowButtons(sk: Skeleton): void {
  named(sk["tb-min"], t("tb.min"));
  named(sk["tb-max"], t("tb.max"));
  named(sk["tb-close"], t("tb.close"));
}

/** Once the context exists: Options and the update pill. */
export function wireTitleBar(sk: Skeleton, ctx: ShellContext, actions: ShellActions, options: OptionsView | null): void {
  draw(sk["tb-options"], icon("gear", 16));
  sk["tb-options"].addEventListener("click", () => actions.openOptions?.(sk["tb-options"]));
  sk["tb-upd"].addEventListener("click", () => options?.openUpdatePopover(ctx, sk["tb-upd"]));
}

function named(el: HTMLElement, text: string): void {
  setAttr(el, "title", text);
  setAttr(el, "aria-label", text);
}

export function renderUpdatePill(sk: Skeleton, ctx: ShellContext): void {
  const offer = ctx.updater.offered;
  const pill = sk["tb-upd"];
  setFlag(pill, "hidden", offer === null);
  draw(pill, offer ? [icon("download", 12), h("span", null, t("upd.pill", { v: offer.version }))] : null);
}

function centre(battery: BatteryFacts | null, profile: string): Child[] {
  return [
    icon("mouse"),
    h("span", { class: "tb-device" }, t("sb.device")),
    battery &&
      h(
        "span",
        { class: ["tb-battery", battery.low && "low"], title: battery.wired ? t("bat.charging") : t("sb.battery") },
        icon(battery.wired ? "plug" : "battery", 12),
        `${battery.level} %`,
      ),
    h("span", { class: "tb-sep", "aria-hidden": "true" }, "·"),
    h("b", { class: "tb-profile", title: profile }, profile),
  ];
}

export function renderTitleBar(sk: Skeleton, ctx: ShellContext, options: OptionsView | null): void {
  renderUpdatePill(sk, ctx);
  setText(sk["tb-kind"], t("app.kind"));
  nameWindowButtons(sk);
  named(sk["tb-options"], t("tb.options"));
  setFlag(sk["tb-options"], "disabled", options === null);
  const battery = batteryFacts(ctx.sync.device);
  const profile = ctx.store.profile().name;
  // Drawn again only when the battery or the profile's name changed.
  draw(sk["tb-center"], memo([battery?.level, battery?.wired, battery?.low, profile, lang()], () => centre(battery, profile)));
}
