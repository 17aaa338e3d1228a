// Whether a key event belongs to a text field rather than to the window's shortcuts.

const NOT_TEXT = new Set(["checkbox", "radio", "range", "button"]);

export function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target instanceof HTMLTextAreaElement || target.isContentEditable) return true;
  return target instanceof HTMLInputElement && !NOT_TEXT.has(target.type);
}
