// The text catalogue: every visible text of the UI, in English and French.
export {
  fnLabel,
  isKnown,
  isLang,
  lang,
  onLangChange,
  setLang,
  t,
  tIfKnown,
  usePlatform,
  type Lang,
  type TextVars,
} from "./lookup";
export { formatDateTime, formatNumber, formatTime, locale } from "./format";
export { bootLanguage, LANG_STORAGE_KEY, pageEnvironment, startLang, type LangEnvironment } from "./boot";
export { en, fr, type TextKey } from "./dictionaries";
export type { Platform } from "./platform-wording";
