// The status bar: the mouse, the sync pill, kept slots, the last save, then the active
// profile, the automatic switch, the library, the battery, the version and the link.
import { formatTime, lang, t } from "../i18n";
import { draw, h, memo, statusDot, type Child, type El } from "../kit";
import { APP_VERSION } from "../shared/version";
import { batteryFacts } from "./battery";
import type { ShellContext } from "../views/shell-context";
import { PUBLISHER_LINK_TEXT, PUBLISHER_SITE } from "../shared/links";
import type { Skeleton } from "./skeleton";
import { syncPill } from "./sync-pill";
import type { OptionsView } from "../views/plug";

const item = (props: { class?: string; title?: string }, ...children: Child[]) =>
  h("span", { class: ["sb-item", props.class], title: props.title }, ...children);

/** A name that may be cut with an ellipsis, whole in its tooltip. */
const name = (text: string) => h("b", { class: "sb-name", title: text }, text);

/** The characters of the profile's name that stay in sight before the sync text gives way. */
const PROFILE_NAME_KEPT = 12;

/** The profile's name gives way down to its first characters and an ellipsis (the box's floor). */
function profileName(text: string): El {
  const chars = Array.from(text);
  const floor = chars.length > PROFILE_NAME_KEPT ? chars.slice(0, PROFILE_NAME_KEPT).join("") + "…" : text;
  return h("span", { class: "sb-name-box", "data-floor": floor, "data-full": text }, name(text));
}

function devicePill(device: StatusFacts["device"]): El {
  // Away, the link of the last report would be stale: only the name is shown.
  const link = !device.connected ? null : device.simulated ? t("sb.sim") : device.via === "dongle" ? "2.4 GHz" : t("sb.connected");
  return item(
    { class: "sb-device" },
    statusDot(device.connected ? "ok" : "lost"),
    device.name,
    link && [" ", h("b", null, link)],
  );
}

/** Everything the bar shows, read once: the bar is drawn again only when one of them changed. */
function statusFacts({ store, sync }: ShellContext) {
  const { device } = sync;
  const profile = store.profile();
  return {
    device: { connected: device.connected, simulated: device.simulated, via: device.via, name: device.name },
    pill: syncPill(sync.state),
    kept: sync.state.kept,
    saved: store.lastSaved,
    profile: { slot: profile.slot, name: profile.name },
    auto: store.cfg.autoSwitch.enabled ? (sync.state.autoExe ?? "—") : null,
    macros: store.cfg.macros.length,
    battery: batteryFacts(device),
  };
}

type StatusFacts = ReturnType<typeof statusFacts>;

function items(ctx: ShellContext, options: OptionsView | null, facts: StatusFacts): Child[] {
  const { pill, profile, battery } = facts;
  return [
    devicePill(facts.device),
    item({ class: "sb-sync", title: pill.title }, statusDot(pill.dot), h("span", { class: "sb-sync-text" }, pill.text)),
    facts.kept > 0 && item({ title: t("sb.kept.d") }, h("b", null, t("sb.kept", { n: facts.kept }))),
    item({ class: "sb-saved" }, facts.saved > 0 ? `${t("sb.saved")} · ${formatTime(facts.saved)}` : ""),
    // The flexible gap holds the names: they get only the room left, so they give way first.
    h(
      "span",
      { class: "sb-names" },
      item({ class: "sb-profile", title: t("profile.slot", { n: profile.slot }) }, t("sb.profile"), " ", profileName(profile.name)),
      facts.auto !== null && item({ class: "sb-auto", title: t("prof.auto.d") }, t("prof.auto"), " ", name(facts.auto)),
    ),
    item({}, t("sb.macros"), " ", h("b", null, facts.macros)),
    battery &&
      item(
        {},
        t("sb.battery"),
        " ",
        h("b", { class: battery.low && "low" }, `${battery.level} %`),
        battery.wired && ` · ${t("bat.charging")}`,
      ),
    h("span", { class: "sb-sep", "aria-hidden": "true" }),
    h(
      "button",
      {
        type: "button",
        class: "sb-version",
        title: t("upd.check"),
        "data-control": "sb-version",
        on: { click: () => options?.checkForUpdate(ctx) },
      },
      "v",
      h("b", null, APP_VERSION),
    ),
    h(
      "a",
      {
        class: "sb-link",
        href: PUBLISHER_SITE,
        "data-control": "sb-link",
        on: {
          click: (e) => {
            e.preventDefault();
            ctx.access.openUrl(PUBLISHER_SITE).catch(console.error);
          },
        },
      },
      PUBLISHER_LINK_TEXT,
    ),
  ];
}

export function renderStatusBar(sk: Skeleton, ctx: ShellContext, options: OptionsView | null): void {
  const facts = statusFacts(ctx);
  draw(sk.statusbar, memo([JSON.stringify(facts), options, lang()], () => items(ctx, options, facts)));
}
