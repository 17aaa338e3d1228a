// The three columns, filled by the current workspace's builders through the keep-focus
// rebuild; the inspector's scroll is kept per workspace.
import { rebuild } from "../kit";
import type { Workspace } from "../model";
import { bannerColumn, placeToasts, shellBanners } from "./banners";
import type { ShellContext } from "./context";
import type { Skeleton } from "./skeleton";
import type { WorkspaceView } from "./view";
import { workspaceTab } from "./workspaces";

export interface WorkArea {
  render(ctx: ShellContext): void;
}

export function createWorkArea(sk: Skeleton, views: Readonly<Record<Workspace, WorkspaceView>>): WorkArea {
  const inspectorScroll = new Map<Workspace, number>();
  let shown: Workspace | null = null;

  return {
    render(ctx) {
      const { ws } = ctx.store.ui;
      const view = views[ws];
      const body = sk["insp-body"];
      if (shown !== null && shown !== ws) inspectorScroll.set(shown, body.scrollTop);

      sk.stage.dataset.ws = ws;
      rebuild(sk.outliner, view.outliner(ctx));
      const banners = workspaceTab(ws).banners ? [...shellBanners(ctx), ...(view.banners?.(ctx) ?? [])] : [];
      const note = workspaceTab(ws).banners ? view.bannerNote?.(ctx) : null;
      rebuild(sk.stage, bannerColumn(banners, note), view.stage(ctx));
      placeToasts(sk.toasts, banners.length + (note ? 1 : 0));
      const inspector = view.inspector(ctx);
      sk["insp-head"].hidden = inspector.head === undefined;
      rebuild(sk["insp-head"], inspector.head);
      rebuild(body, inspector.body);

      if (shown !== ws) body.scrollTop = inspectorScroll.get(ws) ?? 0;
      shown = ws;
    },
  };
}
