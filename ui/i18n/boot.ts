// Start-up choice of the language, and keeping the page and the stored choice in step
// with it. The page's side comes in from the caller, so the catalogue needs no access layer.
import type { KeyValueStorage } from "../shared/key-value-storage";
import { isLang, onLangChange, setLang, usePlatform, type Lang } from "./lookup";
import type { Platform } from "./platform-wording";

export const LANG_STORAGE_KEY = "quillspark.lang";

export interface LangEnvironment {
  /** Null when local storage is unavailable. */
  storage: KeyValueStorage | null;
  /** The webview's reported language, e.g. "fr-FR". */
  language: string | undefined;
  /** The element whose `lang` attribute follows the language. */
  root: { lang: string } | null;
  platform: Platform | null | undefined;
}

/** Stored choice when it is exactly "fr" or "en", else French for a French webview, else English. */
export function startLang(stored: string | null, language: string | undefined): Lang {
  if (isLang(stored)) return stored;
  return language?.toLowerCase().startsWith("fr") ? "fr" : "en";
}

function readStored(storage: KeyValueStorage | null): string | null {
  try {
    return storage?.getItem(LANG_STORAGE_KEY) ?? null;
  } catch {
    return null; // unreadable storage counts as no choice
  }
}

/** Chooses the start-up language before the first render; later changes are mirrored to the page and stored. */
export function bootLanguage(env: LangEnvironment): Lang {
  usePlatform(env.platform);
  const chosen = startLang(readStored(env.storage), env.language);
  setLang(chosen);
  if (env.root) env.root.lang = chosen;
  onLangChange((l) => {
    if (env.root) env.root.lang = l;
    try {
      env.storage?.setItem(LANG_STORAGE_KEY, l);
    } catch {
      // the choice is simply not remembered
    }
  });
  return chosen;
}
