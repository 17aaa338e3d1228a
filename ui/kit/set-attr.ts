// Writes to elements the renderer does not own (the window's fixed ones), made only when
// the value differs: an attribute written again, even unchanged, restyles its element.

/** Sets `name` to `value`, or removes it for null. */
export function setAttr(el: Element, name: string, value: string | null): void {
  if (el.getAttribute(name) === value) return;
  if (value === null) el.removeAttribute(name);
  else el.setAttribute(name, value);
}

/** A boolean attribute (hidden, disabled): present when `on`. */
export const setFlag = (el: Element, name: string, on: boolean): void => setAttr(el, name, on ? "" : null);

export function setText(el: Element, text: string): void {
  if (el.textContent !== text) el.textContent = text;
}
