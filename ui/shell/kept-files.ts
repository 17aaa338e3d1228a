// Files the host kept aside because they could not be read, or before a repaired
// configuration replaces them: told once, in a banner that stays until the user dismisses
// it (the window may have started hidden).
import { FILE_KEPT_EVENT, keptFileOf, type Access, type KeptFile } from "../access";
import { t } from "../i18n";
import type { ConfigLoss, Store } from "../model";
import { errorText } from "../shared/error-text";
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

/**
 * The loaded configuration lost some of what the file held: the file as it is gets a name
 * of its own before any save. Returns why it could not, and then nothing may be saved over it.
 */
export async function keepRepairedConfig(access: Access, store: Store, losses: readonly ConfigLoss[]): Promise<string | null> {
  try {
    const keptAs = await access.keepConfigAside();
    if (keptAs !== null) store.setUi({ keptFiles: [...store.ui.keptFiles, { file: "config.json", keptAs, repaired: losses }] });
    return null;
  } catch (error) {
    return errorText(error);
  }
}

const repairs = (losses: readonly ConfigLoss[]) => losses.map(({ kind, n }) => t(`repair.${kind}`, { n })).join("; ");

function keptText(kept: Store["ui"]["keptFiles"][number]): { title: string; line: string } {
  if (kept.repaired) {
    return { title: t("banner.repaired.t"), line: t("banner.repaired.s", { what: repairs(kept.repaired), file: kept.keptAs }) };
  }
  const config = kept.file === "config.json";
  return {
    title: t(config ? "banner.keptConfig.t" : "banner.keptState.t"),
    line: t(config ? "banner.keptConfig.s" : "banner.keptState.s", { file: kept.keptAs }),
  };
}

export function keptFileBanners(store: Store): Banner[] {
  return store.ui.keptFiles.map((kept) => ({
    id: `kept:${kept.keptAs}`,
    tone: "warning",
    ...keptText(kept),
    wrap: true,
    action: {
      label: t("ok"),
      run: () => store.setUi({ keptFiles: store.ui.keptFiles.filter((k) => k.keptAs !== kept.keptAs) }),
    },
  }));
}
