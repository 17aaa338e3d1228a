// The three columns, drawn by the current workspace's builders; the inspector's scroll is
// kept per workspace and per subject.
import { t } from "../i18n";
import { draw, nextFrame, setAttr, setFlag } from "../kit";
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
  const column = (): HTMLElement | null => sk.stage.querySelector<HTMLElement>(":scope > .banners");
  const place = (): void => placeToasts(sk.toasts, column(), sk.stage);
  // Measured at the next frame, once the window is laid out anyway: measured in the render,
  // the window would be laid out there and again after the rest of the render.
  let placing = false;
  const placeAfterLayout = (): void => {
    if (placing) return;
    placing = true;
    nextFrame(() => {
      placing = false;
      place();
    });
  };
  // A resized window may move the banners: the toasts and the stage follow without a render.
  sk.stage.ownerDocument.defaultView?.addEventListener("resize", place);
  // Named side columns are landmarks of their own, told apart by screen readers.
  const nameColumns = (): void => {
    setAttr(sk.outliner, "aria-label", t("work.outliner"));
    setAttr(sk.inspector, "aria-label", t("work.inspector"));
  };

  return {
    render(ctx) {
      const { ws } = ctx.store.ui;
      const view = views[ws];
      const body = sk["insp-body"];
      if (shown !== null && shown !== ws) inspectorScroll.set(shown, body.scrollTop);

      // In this order: the outliner settles what the other columns show (an ended capture).
      const outliner = view.outliner(ctx);
      const tabBanners = workspaceTab(ws).banners;
      const banners = tabBanners ? [...shellBanners(ctx), ...(view.banners?.(ctx) ?? [])] : [];
      const note = tabBanners ? view.bannerNote?.(ctx) : null;
      const stage = view.stage(ctx);
      const inspector = view.inspector(ctx);
      draw(sk.outliner, outliner);
      draw(sk.stage, [bannerColumn(banners, note), stage]);
      draw(sk["insp-head"], inspector.head);
      draw(body, inspector.body);
      setAttr(sk.stage, "data-ws", ws);
      nameColumns();
      setFlag(sk["insp-head"], "hidden", inspector.head === undefined);

      if (shown !== ws) body.scrollTop = inspectorScroll.get(ws) ?? 0;
      else if (inspector.subject !== subject) body.scrollTop = 0;
      shown = ws;
      subject = inspector.subject;
      placeAfterLayout();
    },
  };
}
