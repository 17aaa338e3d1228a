// The three columns, filled by the current workspace's builders through the keep-focus
// rebuild; the inspector's scroll is kept per workspace and per subject.
import { t } from "../i18n";
import { rebuildAll } from "../kit";
import type { Workspace } from "../model";
import { bannerColumn, placeToasts, shellBanners } from "./banners";
import type { ShellContext } from "../views/shell-context";
import type { Skeleton } from "./skeleton";
import type { WorkspaceView } from "../views/plug";
import { workspaceTab } from "./workspaces";

export interface WorkArea {
  render(ctx: ShellContext): void;
}

export function createWorkArea(sk: Skeleton, views: Readonly<Record<Workspace, WorkspaceView>>): WorkArea {
  const inspectorScroll = new Map<Workspace, number>();
  let shown: Workspace | null = null;
  let subject: string | undefined;
  let column: HTMLElement | null = null;
  // A resized window may move the banners: the toasts and the stage follow without a render.
  sk.stage.ownerDocument.defaultView?.addEventListener("resize", () => placeToasts(sk.toasts, column, sk.stage));

  return {
    render(ctx) {
      const { ws } = ctx.store.ui;
      const view = views[ws];
      const body = sk["insp-body"];
      if (shown !== null && shown !== ws) inspectorScroll.set(shown, body.scrollTop);

      const outliner = view.outliner(ctx);
      const tabBanners = workspaceTab(ws).banners;
      const banners = tabBanners ? [...shellBanners(ctx), ...(view.banners?.(ctx) ?? [])] : [];
      const note = tabBanners ? view.bannerNote?.(ctx) : null;
      const stage = view.stage(ctx);
      column = bannerColumn(banners, note);
      const inspector = view.inspector(ctx);
      // Every column is read before any changes: one layout for them all.
      rebuildAll([
        [sk.outliner, outliner],
        [sk.stage, [column, stage]],
        [sk["insp-head"], inspector.head],
        [body, inspector.body],
      ]);
      sk.stage.dataset.ws = ws;
      // Named side columns are landmarks of their own, told apart by screen readers.
      sk.outliner.setAttribute("aria-label", t("work.outliner"));
      sk.inspector.setAttribute("aria-label", t("work.inspector"));
      sk["insp-head"].hidden = inspector.head === undefined;

      if (shown !== ws) body.scrollTop = inspectorScroll.get(ws) ?? 0;
      else if (inspector.subject !== subject) body.scrollTop = 0;
      shown = ws;
      subject = inspector.subject;
      // Last, so that measuring the banners lays out the window once.
      placeToasts(sk.toasts, column, sk.stage);
    },
  };
}
