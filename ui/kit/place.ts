// Where a menu or popover goes: below its anchor, or above it near the window's bottom
// edge, then kept inside the window's left and right edges. It never covers its anchor:
// one too tall for either side goes where there is more room, cut to that room.

const GAP = 6;
const EDGE = 8;

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface Placement {
  left: number;
  top: number;
  above: boolean;
  /** Set when the element is taller than the room it gets: it scrolls within this height. */
  maxHeight?: number;
}

export function placeFloating(
  anchor: Box,
  size: { width: number; height: number },
  view: { width: number; height: number },
  align: "start" | "end" = "start",
): Placement {
  const below = anchor.bottom + GAP;
  const roomBelow = view.height - EDGE - below;
  const roomAbove = anchor.top - GAP - EDGE;
  const above = size.height > roomBelow && roomAbove > roomBelow;
  const room = above ? roomAbove : roomBelow;
  const height = Math.min(size.height, room);
  const left = align === "end" ? anchor.right - size.width : anchor.left;
  return {
    left: Math.max(EDGE, Math.min(left, view.width - EDGE - size.width)),
    top: above ? anchor.top - GAP - height : below,
    above,
    ...(height < size.height ? { maxHeight: height } : {}),
  };
}
