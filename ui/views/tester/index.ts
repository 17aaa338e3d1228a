// The Test workspace: measures what the window receives while a macro plays.
import "./tester.css";
import { testInspectorBody, testInspectorHead } from "./inspector";
import { installListeners } from "./listen";
import { testOutliner } from "./outliner";
import { createSession, type SessionDeps, type TesterContext } from "./session";
import { testStage } from "./stage";

export type { TesterContext } from "./session";

export function createTesterView(deps: Partial<SessionDeps> = {}) {
  const session = createSession({
    listen: (s) => installListeners(window, s),
    nextFrame: (run) => void requestAnimationFrame(run),
    ...deps,
  });
  return {
    outliner(ctx: TesterContext) {
      session.attach(ctx);
      return testOutliner(ctx, session);
    },
    stage(ctx: TesterContext) {
      session.attach(ctx);
      return testStage(session);
    },
    inspector(ctx: TesterContext) {
      session.attach(ctx);
      return { head: testInspectorHead(), body: testInspectorBody(session) };
    },
    stop: () => session.stop(),
  };
}

/** The window's plug: one test zone for the life of the window. */
export const testerView = createTesterView();
