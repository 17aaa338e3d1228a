// The start of the views: configuration, window wiring, first render, then the mouse,
// the host's events and the update check.
import { createAccess, hostBridge, pageStorage, type Access } from "../access";
import { bootLanguage, lang, onLangChange, setKeyboardLayout, t, type LangEnvironment } from "../i18n";
import { draw, emptyState, installIcons, keepDraftsIn, toast } from "../kit";
import { createStore } from "../model";
import { errorText } from "../shared/error-text";
import { createSyncEngine, failureText, startAutoSwitch } from "../sync";
import { Updater } from "../update";
import { createActions } from "./actions";
import { followAutostart } from "./autostart";
import { offerCommandLineEntry } from "./command-line";
import type { ShellContext } from "../views/shell-context";
import { wireContextBar } from "./context-bar";
import { installFileDrop } from "./file-drop";
import { createRenderer, type Renderer } from "./render";
import { keepRepairedConfig, listenKeptFiles } from "./kept-files";
import { installShortcuts } from "./shortcuts";
import { findSkeleton } from "./skeleton";
import { wireTitleBar, wireWindowButtons } from "./titlebar";
import type { Plugs } from "../views/plug";

export interface Shell {
  readonly ctx: ShellContext;
  readonly renderer: Renderer;
}

interface LayoutNavigator {
  keyboard?: { getLayoutMap?(): Promise<{ get(code: string): string | undefined }> };
}

/** Key names follow the user's keyboard layout where the webview tells it. */
async function readKeyboardLayout(): Promise<void> {
  try {
    const map = await (navigator as LayoutNavigator).keyboard?.getLayoutMap?.();
    if (map) setKeyboardLayout(map);
  } catch {
    // no layout map: the key names stay those of a US keyboard
  }
}

/** The page's side of the language: the stored choice, the webview's language, the root element, the host's platform. */
const pageLanguage = (doc: Document): LangEnvironment => ({
  storage: pageStorage(),
  language: globalThis.navigator?.language,
  root: doc.documentElement,
  platform: hostBridge()?.platform,
});

const logFailure = (what: string) => (error: unknown) => console.error(what, error);

export async function boot(plugs: Plugs, doc: Document = document, access: Access = createAccess()): Promise<Shell> {
  bootLanguage(pageLanguage(doc));
  const sk = findSkeleton(doc);
  installIcons(doc);
  wireWindowButtons(sk, access.win);
  await readKeyboardLayout();

  const showKeptFiles = listenKeptFiles(access);
  // Without the stored configuration nothing may start: the first save would replace it.
  const stored = await access.loadConfig().catch((error: unknown) => {
    draw(sk.stage, emptyState({ icon: "warn", title: t("err.start"), text: failureText(errorText(error)) }));
    throw error;
  });
  // Set when a stored file the page could not use whole cannot be kept aside.
  let saveRefusal: string | null = null;
  const store = createStore({
    saveConfig: (cfg) => (saveRefusal === null ? access.saveConfig(cfg) : Promise.reject(saveRefusal)),
    onSaveError: (text) => toast(`${t("err.save")} · ${failureText(text)}`, { tone: "bad", icon: "warn" }),
  });
  const losses = store.load(stored);
  if (losses.length > 0) saveRefusal = await keepRepairedConfig(access, store, losses);
  showKeptFiles(store);
  const sync = createSyncEngine({ store, access });
  const updater = new Updater(access);
  const ctx: ShellContext = { store, sync, access, updater };
  const actions = createActions(ctx, plugs);

  wireTitleBar(sk, ctx, actions, plugs.options);
  wireContextBar(sk);
  installShortcuts(doc, store, actions);
  installFileDrop(doc, actions.importFiles);

  keepDraftsIn({
    read: (name) => store.ui.drafts[name],
    write: (name, text) => {
      const { [name]: _, ...others } = store.ui.drafts;
      if (text === null && _ === undefined) return;
      // The field shows what is typed already: a draft draws nothing.
      store.setUi({ drafts: text === null ? others : { ...others, [name]: text } }, { quiet: true });
    },
  });
  const renderer = createRenderer(sk, ctx, actions, plugs);
  store.subscribe(renderer.schedule);
  onLangChange(renderer.schedule);
  sync.onState(renderer.renderStatusBar);
  updater.subscribe(renderer.renderUpdatePill);
  renderer.render();

  const imported = store.cfg.importedFromDevice;
  await sync.connect();
  if (!imported && store.cfg.importedFromDevice) toast(t("import.firstRun"), { tone: "ok", icon: "download" });

  sync.start();
  startAutoSwitch({ store, access, engine: sync });
  updater.start();

  const tellLanguage = () => void access.setUiLang(lang()).catch(logFailure("set_ui_lang"));
  tellLanguage();
  onLangChange(tellLanguage);
  followAutostart(store, access, {
    atStart: logFailure("set_autostart"),
    onChange: (error) => toast(`${t("err.autostart")} · ${failureText(errorText(error))}`, { tone: "bad", icon: "warn" }),
  });

  sync.onLowBattery((pct) => toast(t("bat.low", { pct }), { tone: "warn", icon: "battery" }));
  sync.onSyncError((text) => toast(`${t("sb.sync.error")} · ${failureText(text)}`, { tone: "bad", icon: "warn" }));
  offerCommandLineEntry(doc, store, sync);
  return { ctx, renderer };
}
