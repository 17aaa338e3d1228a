// The window document's fixed elements, found once at start.

export const SKELETON_IDS = [
  "titlebar", "tb-kind", "tb-center", "tb-upd", "tb-options", "tb-min", "tb-max", "tb-close",
  "ctx", "ctx-modes", "ctx-tools", "ctx-right",
  "work", "outliner", "stage", "inspector", "insp-head", "insp-body",
  "statusbar", "toasts",
] as const;

export type SkeletonId = (typeof SKELETON_IDS)[number];
export type Skeleton = Readonly<Record<SkeletonId, HTMLElement>>;

/** Every skeleton element; a missing one stops the start with an error naming its id. */
export function findSkeleton(doc: Document = document): Skeleton {
  const found: Partial<Record<SkeletonId, HTMLElement>> = {};
  for (const id of SKELETON_IDS) {
    const el = doc.getElementById(id);
    if (!el) throw new Error(`missing element #${id}`);
    found[id] = el;
  }
  return found as Skeleton;
}
