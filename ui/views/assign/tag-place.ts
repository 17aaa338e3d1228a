// Where the floating tag of a hovered hot zone goes, in stage pixels: right of the
// zone, or left of it when it would come too near the stage's right edge; centred on
// the zone vertically and kept off the stage's top and bottom.
export const TAG_GAP = 14;
export const TAG_MARGIN = 12;

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface Size {
  width: number;
  height: number;
}

export function placeTag(zone: Box, tag: Size, stage: Size): { left: number; top: number } {
  const right = zone.right + TAG_GAP;
  const left = right + tag.width > stage.width - TAG_MARGIN ? zone.left - TAG_GAP - tag.width : right;
  const centred = (zone.top + zone.bottom) / 2 - tag.height / 2;
  const top = Math.max(TAG_MARGIN, Math.min(centred, stage.height - TAG_MARGIN - tag.height));
  return { left, top };
}
