// The status bar: the mouse, the sync pill, kept slots, the last save, then the active
// profile, the automatic switch, the library, the battery, the version and the link.
import { formatTime, t } from "../i18n";
import { draw, h, statusDot, type Child , type El } from "../kit";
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

function devicePill({ device }: ShellContext["sync"]): El {
  // Away, the link of the last report would be stale: only the name is shown.
  const link = !device.connected ? null : device.simulated ? t("sb.sim") : device.via === "dongle" ? "2.4 GHz" : t("sb.connected");
  return item(
    { class: "sb-device" },
    statusDot(device.connected ? "ok" : "lost"),
    device.name,
    link && [" ", h("b", null, link)],
  );
}

function items(ctx: ShellContext, options: OptionsView | null): Child[] {
  const { store, sync } = ctx;
  const { state } = sync;
  const pill = syncPill(state);
  const profile = store.profile();
  const battery = batteryFacts(sync.device);
  return [
    devicePill(sync),
    item({ class: "sb-sync", title: pill.title }, statusDot(pill.dot), h("span", { class: "sb-sync-text" }, pill.text)),
    state.kept > 0 && item({ title: t("sb.kept.d") }, h("b", null, t("sb.kept", { n: state.kept }))),
    item({ class: "sb-saved" }, store.lastSaved > 0 ? `${t("sb.saved")} · ${formatTime(store.lastSaved)}` : ""),
    // The flexible gap holds the names: they get only the room left, so they give way first.
    h(
      "span",
      { class: "sb-names" },
      item({ class: "sb-profile", title: t("profile.slot", { n: profile.slot }) }, t("sb.profile"), " ", profileName(profile.name)),
      store.cfg.autoSwitch.enabled && item({ class: "sb-auto", title: t("prof.auto.d") }, t("prof.auto"), " ", name(state.autoExe ?? "—")),
    ),
    item({}, t("sb.macros"), " ", h("b", null, store.cfg.macros.length)),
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
  draw(sk.statusbar, items(ctx, options));
}
