// The text catalogue: every visible text of the UI, in English and French.
export {
  fnLabel,
  isKnown,
  isLang,
  lang,
  onLangChange,
  setLang,
  t,
  usePlatform,
  type Lang,
  type TextVars,
} from "./lookup";
export { actionLabel, type MacroNameLookup } from "./action-label";
export { comboLabel, keyLabel, setKeyboardLayout, type KeyboardLayout } from "./key-labels";
export { formatDateTime, formatNumber, formatTime, locale } from "./format";
export { bootLanguage, LANG_STORAGE_KEY, startLang, type LangEnvironment } from "./boot";
export { en, fr, type TextKey } from "./dictionaries";
export type { Platform } from "./platform-wording";
