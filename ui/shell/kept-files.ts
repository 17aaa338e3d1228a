// Files the host kept aside because they could not be read: told once, in a banner that
// stays until the user dismisses it (the window may have started hidden).
import { FILE_KEPT_EVENT, keptFileOf, type Access, type KeptFile } from "../access";
import { t } from "../i18n";
import type { Store } from "../model";
import type { Banner } from "../views/plug";

/**
 * Listens from before the configuration is loaded, since loading it is what keeps an
 * unreadable one aside. Returns the function that hands the notices to the store.
 */
export function listenKeptFiles(access: Access): (store: Store) => void {
  const early: KeptFile[] = [];
  let target: Store | null = null;
  const add = (kept: KeptFile) => {
    if (!target) early.push(kept);
    else target.setUi({ keptFiles: [...target.ui.keptFiles, kept] });
  };
  access.listen(FILE_KEPT_EVENT, (payload) => {
    const kept = keptFileOf(payload);
    if (kept) add(kept);
  });
  return (store) => {
    target = store;
    early.splice(0).forEach(add);
  };
}

export function keptFileBanners(store: Store): Banner[] {
  return store.ui.keptFiles.map((kept) => {
    const config = kept.file === "config.json";
    return {
      id: `kept:${kept.keptAs}`,
      tone: "warning",
      title: t(config ? "banner.keptConfig.t" : "banner.keptState.t"),
      line: t(config ? "banner.keptConfig.s" : "banner.keptState.s", { file: kept.keptAs }),
      wrap: true,
      action: {
        label: t("ok"),
        run: () => store.setUi({ keptFiles: store.ui.keptFiles.filter((k) => k.keptAs !== kept.keptAs) }),
      },
    };
  });
}
