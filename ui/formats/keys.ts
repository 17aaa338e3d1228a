// Key names (W3C KeyboardEvent code values) and their HID keyboard-page usages.

const NAMED_USAGES: ReadonlyArray<readonly [string, number]> = [
  ...range("Key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ".split(""), 4),
  ...range("Digit", ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"], 30),
  ...range("F", numbers(1, 12), 58),
  ...range("F", numbers(13, 24), 104),
  ...range("Numpad", ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"], 89),
  ["Enter", 40], ["Escape", 41], ["Backspace", 42], ["Tab", 43], ["Space", 44],
  ["Minus", 45], ["Equal", 46], ["BracketLeft", 47], ["BracketRight", 48], ["Backslash", 49],
  ["IntlHash", 50], ["Semicolon", 51], ["Quote", 52], ["Backquote", 53], ["Comma", 54],
  ["Period", 55], ["Slash", 56], ["CapsLock", 57], ["PrintScreen", 70], ["ScrollLock", 71],
  ["Pause", 72], ["Insert", 73], ["Home", 74], ["PageUp", 75], ["Delete", 76], ["End", 77],
  ["PageDown", 78], ["ArrowRight", 79], ["ArrowLeft", 80], ["ArrowDown", 81], ["ArrowUp", 82],
  ["NumLock", 83], ["NumpadDivide", 84], ["NumpadMultiply", 85], ["NumpadSubtract", 86],
  ["NumpadAdd", 87], ["NumpadEnter", 88], ["NumpadDecimal", 99], ["IntlBackslash", 100],
  ["ContextMenu", 101], ["NumpadEqual", 103], ["AudioVolumeMute", 127], ["AudioVolumeUp", 128],
  ["AudioVolumeDown", 129], ["IntlRo", 135], ["IntlYen", 137],
  ["ControlLeft", 224], ["ShiftLeft", 225], ["AltLeft", 226], ["MetaLeft", 227],
  ["ControlRight", 228], ["ShiftRight", 229], ["AltRight", 230], ["MetaRight", 231],
];

function numbers(from: number, to: number): string[] {
  return Array.from({ length: to - from + 1 }, (_, i) => String(from + i));
}

function range(prefix: string, suffixes: readonly string[], first: number): Array<readonly [string, number]> {
  return suffixes.map((suffix, i) => [prefix + suffix, first + i] as const);
}

const USAGE_BY_NAME: ReadonlyMap<string, number> = new Map(NAMED_USAGES);
const NAME_BY_USAGE: ReadonlyMap<number, string> = new Map(NAMED_USAGES.map(([name, usage]) => [usage, name]));

const FALLBACK = /^Hid0x([0-9a-fA-F]{2})$/;

/** The HID usage of a key name, or undefined when the key cannot be written to the mouse. */
export function keyUsage(name: string): number | undefined {
  const usage = USAGE_BY_NAME.get(name);
  if (usage !== undefined) return usage;
  const fallback = FALLBACK.exec(name);
  return fallback ? parseInt(fallback[1]!, 16) : undefined;
}

/** The key name of a usage: its listed name, else the fallback Hid0x.. in lower case. */
export function keyName(usage: number): string {
  const code = usage & 0xff;
  return NAME_BY_USAGE.get(code) ?? "Hid0x" + code.toString(16).padStart(2, "0");
}

/** The two hex digits of a fallback key name, or undefined for any other name. */
export function fallbackDigits(name: string): string | undefined {
  return FALLBACK.exec(name)?.[1];
}

export const MODIFIER_KEYS = [
  "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight",
  "AltLeft", "AltRight", "MetaLeft", "MetaRight",
] as const;

export function isModifierKey(name: string): boolean {
  return (MODIFIER_KEYS as readonly string[]).includes(name);
}
