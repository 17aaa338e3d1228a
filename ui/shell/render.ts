// The render cycle: every region drawn from the store, the sync engine and the update
// check. A store change or a language change asks for a full render at the next frame;
// a sync-state change redraws the status bar alone.
import { frameLoop, isTyping, refreshFloatingAnchor } from "../kit";
import type { ShellActions } from "./actions";
import { renderContextBar } from "./context-bar";
import type { ShellContext } from "../views/shell-context";
import { renderStatusBar } from "./status-bar";
import type { Skeleton } from "./skeleton";
import { renderTitleBar, renderUpdatePill } from "./titlebar";
import type { Plugs } from "../views/plug";
import { createWorkArea } from "./work-area";

export interface Renderer {
  /** Renders now. */
  render(): void;
  /** Renders at the next frame, once however often it is asked. */
  schedule(): void;
  renderStatusBar(): void;
  renderUpdatePill(): void;
}

/** The field being typed in stays in sight when what is drawn around it moves it. */
function keepTypingInSight(doc: Document): void {
  const field = doc.activeElement;
  if (field instanceof HTMLElement && isTyping(field)) field.scrollIntoView({ block: "nearest" });
}

export function createRenderer(sk: Skeleton, ctx: ShellContext, actions: ShellActions, plugs: Plugs): Renderer {
  const work = createWorkArea(sk, plugs.views);
  const statusBar = () => renderStatusBar(sk, ctx, plugs.options);
  const render = (): void => {
    work.render(ctx);
    renderTitleBar(sk, ctx, plugs.options);
    renderContextBar(sk, ctx, actions);
    statusBar();
    refreshFloatingAnchor();
    keepTypingInSight(sk.stage.ownerDocument);
  };
  const loop = frameLoop(render);
  return {
    render: loop.flush,
    schedule: loop.schedule,
    renderStatusBar: statusBar,
    renderUpdatePill: () => renderUpdatePill(sk, ctx),
  };
}
