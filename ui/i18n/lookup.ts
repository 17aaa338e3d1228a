// Text lookup and the current language. Pure state: no DOM and no storage here, so the
// views and node tests share it; the start-up in boot.ts wires it to the page.
import { notifyAll } from "../shared/listeners";
import { en, fr, type TextKey } from "./dictionaries";
import { platformWording, type Platform } from "./platform-wording";

export type Lang = "en" | "fr";
export type TextVars = Readonly<Record<string, string | number>>;
type Dictionary = Readonly<Record<string, string>>;

export const isLang = (value: unknown): value is Lang => value === "en" || value === "fr";

const base: Record<Lang, Dictionary> = { en, fr };
let active: Record<Lang, Dictionary> = base;
let current: Lang = "en";
const listeners: Array<(l: Lang) => void> = [];

/** Texts that name the operating system follow the host's platform; without a host they stay as written. */
export function usePlatform(platform: Platform | null | undefined): void {
  const wording = platform ? platformWording[platform] : undefined;
  active = wording
    ? { en: { ...en, ...wording.en }, fr: { ...fr, ...wording.fr } }
    : base;
}

/** A key is known when the English (reference) dictionary holds it. */
export const isKnown = (key: string): key is TextKey => Object.hasOwn(en, key);

/** Fills every `{name}` that has a value, in one pass so filled-in text is never rescanned. */
function fill(text: string, vars: TextVars | undefined): string {
  if (!vars) return text;
  return text.replace(/\{(\w+)\}/g, (whole, name: string) =>
    Object.hasOwn(vars, name) ? String(vars[name]) : whole,
  );
}

function raw(key: string): string {
  const own = active[current];
  if (Object.hasOwn(own, key)) return own[key]!;
  if (Object.hasOwn(active.en, key)) return active.en[key]!;
  return key;
}

/** The key's text in the current language, else in English, else the key itself; filled with `vars`. */
export function t(key: TextKey, vars?: TextVars): string {
  return fill(raw(key), vars);
}

/** The label of a mouse function id. */
export function fnLabel(id: string): string {
  const key = `fn.${id}`;
  return isKnown(key) ? t(key) : t("fn.unknown");
}

export const lang = (): Lang => current;

/** Changes the language and tells every listener, in registration order. */
export function setLang(l: Lang): void {
  if (l === current) return;
  current = l;
  notifyAll(listeners, l);
}

/** Registers a listener called after each language change; returns the function that removes it. */
export function onLangChange(fn: (l: Lang) => void): () => void {
  listeners.push(fn);
  return () => {
    const at = listeners.indexOf(fn);
    if (at >= 0) listeners.splice(at, 1);
  };
}
