// The render cycle: every region rebuilt from the store, the sync engine and the update
// check. A full render follows every store change and language change; a sync-state
// change redraws the status bar alone.
import type { ShellActions } from "./actions";
import { renderContextBar } from "./context-bar";
import type { ShellContext } from "../views/shell-context";
import { renderStatusBar } from "./status-bar";
import type { Skeleton } from "./skeleton";
import { renderTitleBar, renderUpdatePill } from "./titlebar";
import type { Plugs } from "../views/plug";
import { createWorkArea } from "./work-area";

export interface Renderer {
  render(): void;
  renderStatusBar(): void;
  renderUpdatePill(): void;
}

export function createRenderer(sk: Skeleton, ctx: ShellContext, actions: ShellActions, plugs: Plugs): Renderer {
  const work = createWorkArea(sk, plugs.views);
  const statusBar = () => renderStatusBar(sk, ctx, plugs.options);
  return {
    render() {
      // The columns go first: keeping their scroll reads positions, which costs a whole
      // layout once other regions have changed.
      work.render(ctx);
      renderTitleBar(sk, ctx, plugs.options);
      renderContextBar(sk, ctx, actions);
      statusBar();
    },
    renderStatusBar: statusBar,
    renderUpdatePill: () => renderUpdatePill(sk, ctx),
  };
}
