import { comboModifiers, fallbackDigits, type Combo, type ModifierFlag } from "../formats";
import { lang as currentLang, type Lang } from "./lookup";

// How keys are shown to the user. Named keys have fixed texts per language; letters and
// punctuation follow the user's keyboard layout when the webview tells us what it is.

const NAMED: Readonly<Record<string, readonly [en: string, fr: string]>> = {
  Space: ["Space", "Espace"],
  Enter: ["Enter", "Entrée"],
  Escape: ["Esc", "Échap"],
  Backspace: ["Backspace", "Retour arr."],
  Tab: ["Tab", "Tab"],
  CapsLock: ["Caps Lock", "Verr. Maj"],
  Delete: ["Delete", "Suppr"],
  Insert: ["Insert", "Inser"],
  Home: ["Home", "Début"],
  End: ["End", "Fin"],
  PageUp: ["Page Up", "Pg préc."],
  PageDown: ["Page Down", "Pg suiv."],
  ArrowUp: ["↑", "↑"],
  ArrowDown: ["↓", "↓"],
  ArrowLeft: ["←", "←"],
  ArrowRight: ["→", "→"],
  ShiftLeft: ["Left Shift", "Maj gauche"],
  ShiftRight: ["Right Shift", "Maj droite"],
  ControlLeft: ["Left Ctrl", "Ctrl gauche"],
  ControlRight: ["Right Ctrl", "Ctrl droit"],
  AltLeft: ["Alt", "Alt"],
  AltRight: ["Alt Gr", "Alt Gr"],
  MetaLeft: ["Win", "Win"],
  MetaRight: ["Right Win", "Win droite"],
  PrintScreen: ["Print Screen", "Impr. écran"],
  ScrollLock: ["Scroll Lock", "Arrêt défil."],
  Pause: ["Pause", "Pause"],
  ContextMenu: ["Menu", "Menu"],
  NumLock: ["Num Lock", "Verr. Num"],
  NumpadAdd: ["Num +", "Pavé +"],
  NumpadSubtract: ["Num −", "Pavé −"],
  NumpadMultiply: ["Num ×", "Pavé ×"],
  NumpadDivide: ["Num /", "Pavé /"],
  NumpadDecimal: ["Num .", "Pavé ."],
  NumpadEnter: ["Num Enter", "Pavé Entrée"],
};

const MODIFIER_LABELS: Readonly<Record<ModifierFlag, readonly [en: string, fr: string]>> = {
  ctrl: ["Ctrl", "Ctrl"],
  shift: ["Shift", "Maj"],
  alt: ["Alt", "Alt"],
  win: ["Win", "Win"],
};

/** What the webview's keyboard layout map offers: the character a key code produces. */
export interface KeyboardLayout {
  get(code: string): string | undefined;
}

let layout: KeyboardLayout | null = null;

/** Installs the layout map read at start-up; null when the webview offers none. */
export function setKeyboardLayout(map: KeyboardLayout | null): void {
  layout = map;
}

const column = (language: Lang): 0 | 1 => (language === "fr" ? 1 : 0);

function layoutCharacter(code: string): string | undefined {
  const character = layout?.get(code);
  if (!character) return undefined;
  return Array.from(character).length === 1 ? character.toUpperCase() : character;
}

export function keyLabel(code: string, language: Lang = currentLang()): string {
  const named = NAMED[code];
  if (named) return named[column(language)];
  if (/^F([1-9]|1\d|2[0-4])$/.test(code)) return code;
  const numpad = /^Numpad(\d)$/.exec(code);
  if (numpad) return (language === "fr" ? "Pavé " : "Num ") + numpad[1];
  const digit = /^Digit(\d)$/.exec(code);
  if (digit) return digit[1]!;
  const hid = fallbackDigits(code);
  if (hid !== undefined) return "HID 0x" + hid.toUpperCase();
  const character = layoutCharacter(code);
  if (character !== undefined) return character;
  const letter = /^Key([A-Z])$/.exec(code);
  return letter ? letter[1]! : code;
}

/** "Ctrl + Shift + Alt + Win + key", with only the modifiers that are set. */
export function comboLabel(combo: Combo, language: Lang = currentLang()): string {
  return [
    ...comboModifiers(combo).map((flag) => MODIFIER_LABELS[flag][column(language)]),
    keyLabel(combo.code, language),
  ].join(" + ");
}
