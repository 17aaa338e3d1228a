// Hovering a hot zone or a row: classes toggled on the elements already there and the
// one floating tag moved into place; nothing is rendered for it.
import type { ButtonId } from "../../formats";
import { draw, type Child } from "../../kit";
import { placeTag } from "./tag-place";

const HOT = "hot";

/** Marks every hot zone and the row of `button` (none: clears the marks). */
export function highlightButton(doc: Document, button: ButtonId | null): void {
  for (const el of doc.querySelectorAll(`.${HOT}`)) el.classList.remove(HOT);
  if (button === null) return;
  for (const el of doc.querySelectorAll(`[data-btn="${button}"]`)) el.classList.add(HOT);
}

/** Shows the tag beside `zone`, inside `stage` (the tag's offset parent). */
export function showTag(stage: HTMLElement, tag: HTMLElement, zone: Element, content: Child): void {
  draw(tag, content);
  tag.hidden = false;
  const area = stage.getBoundingClientRect();
  const box = zone.getBoundingClientRect();
  // The zone's box as seen: its outline (a stroke that does not scale) reaches half its width outside the shape.
  const out = (parseFloat(getComputedStyle(zone).strokeWidth) || 0) / 2;
  const at = placeTag(
    {
      left: box.left - out - area.left,
      top: box.top - out - area.top,
      right: box.right + out - area.left,
      bottom: box.bottom + out - area.top,
    },
    { width: tag.offsetWidth, height: tag.offsetHeight },
    { width: area.width, height: area.height },
  );
  tag.style.transform = `translate(${Math.round(at.left)}px, ${Math.round(at.top)}px)`;
}

export function hideTag(tag: HTMLElement): void {
  tag.hidden = true;
}
