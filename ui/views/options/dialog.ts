// The Options dialog: program-wide settings and tools, each taking effect at once.
import "./options.css";
import { lang, onLangChange, setLang, t, type Lang } from "../../i18n";
import { button, draw, h, openModal, segmented, toggleSwitch, type Child , type El } from "../../kit";
import { APP_VERSION } from "../../shared/version";
import { PUBLISHER_SITE } from "../../shared/links";
import { backupText, confirmRestore, loadBackupSummary, type BackupSummary } from "./backup";
import { exportConfig, importConfig } from "./config-file";
import type { OptionsContext } from "./context";
import { copyDiagnostic } from "./diagnostic";
import { importSwarmMacros } from "./swarm-import";
import { runManualUpdateCheck } from "./update-check";

const LANGUAGES: ReadonlyArray<{ value: Lang; label: string }> = [
  { value: "fr", label: "Français" },
  { value: "en", label: "English" },
];

function row(name: string, title: string, description: Child, control?: Child): El {
  return h(
    "div",
    { class: "opt-row", "data-row": name },
    h("div", { class: "opt-text" }, h("div", { class: "opt-title" }, title), description && h("div", { class: "opt-desc" }, description)),
    control && h("div", { class: "opt-control" }, control),
  );
}

/** What the dialog knows beyond the store: fixed at opening, or filled in later. */
interface Opened {
  writesAtOpen: boolean;
  backup: BackupSummary | null;
}

function rows(ctx: OptionsContext, opened: Opened): El[] {
  const { store } = ctx;
  const small = (control: string, label: string, icon: Parameters<typeof button>[0]["icon"], onClick: (e: MouseEvent) => void) =>
    button({ label, icon, size: "xs", control, onClick });
  return [
    row(
      "lang",
      t("opt.lang"),
      t("opt.lang.d"),
      segmented({ items: LANGUAGES, value: lang(), onChange: setLang, size: "xs", label: t("opt.lang"), control: "opt-lang" }),
    ),
    row(
      "writes",
      t("opt.writes"),
      t("opt.writes.d"),
      toggleSwitch({
        checked: store.cfg.deviceWrites,
        label: t("opt.writes"),
        showLabel: false,
        control: "opt-writes",
        onChange: (on) => store.setDeviceWrites(on),
      }),
    ),
    row(
      "autostart",
      t("opt.autostart"),
      t("opt.autostart.d"),
      toggleSwitch({
        checked: store.cfg.startWithWindows,
        label: t("opt.autostart"),
        showLabel: false,
        control: "opt-autostart",
        // The window's start-up wiring passes every change of the choice on to the host.
        onChange: (on) => store.setStartAtLogin(on),
      }),
    ),
    row("export", t("opt.export"), null, small("opt-export", t("opt.export"), "download", () => exportConfig(store, ctx.access))),
    row("import", t("opt.import"), t("opt.import.d"), small("opt-import", t("opt.import"), "folder", () => importConfig(store))),
    row(
      "backup",
      t("opt.backup"),
      backupText(opened.backup),
      opened.backup &&
        button({
          label: t("opt.restore"),
          icon: "undo",
          variant: "warning",
          size: "xs",
          control: "opt-restore",
          disabled: opened.writesAtOpen ? false : t("opt.restore.off"),
          onClick: (e) => void confirmRestore(ctx, e.currentTarget as HTMLElement),
        }),
    ),
    row("diag", t("opt.diag"), t("opt.diag.d"), small("opt-diag", t("opt.diag"), "copy", () => void copyDiagnostic(ctx.sync))),
    row(
      "swarm",
      t("ol.import"),
      h("span", { class: "mono" }, t("imp.hint")),
      small("opt-swarm", t("ol.import"), "download", () => importSwarmMacros(store)),
    ),
    row(
      "update",
      t("upd.check"),
      `Quillspark v${APP_VERSION} · ${new URL(PUBLISHER_SITE).hostname}`,
      small("opt-update", t("upd.check"), "refresh", () => void runManualUpdateCheck(ctx.updater)),
    ),
    row("about", t("opt.about"), t("opt.about.d")),
  ];
}

export function openOptions(ctx: OptionsContext, returnTo: HTMLElement | null): void {
  const opened: Opened = { writesAtOpen: ctx.store.cfg.deviceWrites, backup: null };
  let open = true;
  const unsubscribe: Array<() => void> = [];
  const handle = openModal({
    title: t("opt.title"),
    description: t("opt.saved"),
    icon: "gear",
    body: h("div", { class: "opt-rows" }, rows(ctx, opened)),
    returnTo,
    width: 560,
    class: "options-dialog",
    onClose: () => {
      open = false;
      for (const off of unsubscribe) off();
    },
  });
  const redraw = () => {
    // The head follows the language like the rows.
    handle.retitle({ title: t("opt.title"), description: t("opt.saved"), closeLabel: t("close") });
    draw(handle.body, h("div", { class: "opt-rows" }, rows(ctx, opened)));
  };
  unsubscribe.push(onLangChange(redraw), ctx.store.subscribe(redraw));
  void loadBackupSummary(ctx.access).then((backup) => {
    opened.backup = backup;
    if (open) redraw();
  });
}
