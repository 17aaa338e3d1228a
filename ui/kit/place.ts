// Where a menu or popover goes: below its anchor, or above it near the window's bottom
// edge, then kept inside the window's left, right and top edges.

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
}

export function placeFloating(
  anchor: Box,
  size: { width: number; height: number },
  view: { width: number; height: number },
  align: "start" | "end" = "start",
): Placement {
  const below = anchor.bottom + GAP;
  const above = below + size.height > view.height - EDGE;
  const top = above ? anchor.top - GAP - size.height : below;
  const left = align === "end" ? anchor.right - size.width : anchor.left;
  return {
    left: Math.max(EDGE, Math.min(left, view.width - EDGE - size.width)),
    top: Math.max(EDGE, top),
    above,
  };
}
