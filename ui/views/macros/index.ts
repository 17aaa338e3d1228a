// The Macros workspace: the library, the step editor and the macro's properties.
import "./macros.css";
import type { Store } from "../../model";
import type { ShellContext } from "../shell-context";
import type { WorkspaceView } from "../plug";
import { MacroActivity } from "./activity";
import { macrosInspector } from "./inspector";
import { macrosOutliner } from "./outliner";
import { macrosStage } from "./stage";

export function macrosView(): WorkspaceView {
  let activity: MacroActivity | null = null;
  // The workspace's own state lives as long as the window's store.
  const of = (store: Store): MacroActivity => {
    if (activity?.store !== store) {
      activity?.stop();
      activity = new MacroActivity(store);
    }
    return activity;
  };
  return {
    outliner: (ctx: ShellContext) => macrosOutliner(ctx, of(ctx.store)),
    stage: (ctx: ShellContext) => macrosStage(ctx, of(ctx.store)),
    inspector: (ctx: ShellContext) => macrosInspector(ctx, of(ctx.store)),
    stop: () => activity?.stop(),
  };
}
