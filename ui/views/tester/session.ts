// What the test zone keeps outside the store, for the life of the window: the log, the
// listening flag and the compared macro. Start, Stop and Clear re-render the workspace;
// a logged event only refreshes the live parts, once per frame however many arrive.
import { lang } from "../../i18n";
import type { Macro, Store } from "../../model";
import { expectedPeriod } from "./comparison";
import type { Input } from "./inputs";
import { createLive, type Live } from "./live";
import { createTestLog, type EventKind, type TestLog } from "./log";
import { measureLog } from "./measures";
import { readout, type Readout } from "./readout";

/** What the test zone uses of the window's context. */
export interface TesterContext {
  readonly store: Store;
}

export interface SessionDeps {
  /** Installs the input listeners; called once, at the first start. */
  listen(session: Session): void;
  /** Runs a callback before the next paint (requestAnimationFrame). */
  nextFrame(run: () => void): void;
}

export interface Session {
  readonly log: TestLog;
  readonly live: Live;
  readonly listening: boolean;
  /** The "Inputs received" card is folded. */
  inputsFolded: boolean;
  /** The window's context, given by every build: renders and the macro library go through it. */
  attach(ctx: TesterContext): void;
  /** The compared macro; forgotten once it is no longer in the library. */
  compared(): Macro | null;
  compare(id: string | null): void;
  readout(): Readout;
  start(): void;
  stop(): void;
  clear(): void;
  /** Logs an input; the live parts follow at the next frame. */
  record(input: Input, kind: EventKind, t: number): void;
}

export function createSession(deps: SessionDeps): Session {
  const log = createTestLog();
  const live = createLive(() => currentReadout());
  let ctx: TesterContext | null = null;
  let listening = false;
  let listenersInstalled = false;
  let comparedId: string | null = null;
  let framePending = false;
  let kept: { key: string; readout: Readout } | null = null;

  const render = () => ctx?.store.refresh();
  const compared = (): Macro | null => {
    const macro = comparedId === null ? undefined : ctx?.store.macro(comparedId);
    if (macro === undefined) comparedId = null;
    return macro ?? null;
  };
  const currentReadout = (): Readout => {
    const macro = compared();
    const expected = macro && expectedPeriod(macro);
    const key = `${log.version} ${expected} ${lang()}`;
    if (kept?.key !== key) kept = { key, readout: readout(log, measureLog(log.events), expected) };
    return kept.readout;
  };

  const session: Session = {
    log,
    live,
    get listening() {
      return listening;
    },
    inputsFolded: false,
    attach(next) {
      ctx = next;
    },
    compared,
    compare(id) {
      comparedId = id;
      render();
    },
    readout: currentReadout,
    start() {
      if (!listenersInstalled) {
        deps.listen(session);
        listenersInstalled = true;
      }
      listening = true;
      render();
    },
    stop() {
      if (!listening) return;
      listening = false;
      // On a workspace switch the window renders next anyway; otherwise the zone shows it stopped.
      queueMicrotask(() => {
        if (ctx?.store.ui.ws === "tester") render();
      });
    },
    clear() {
      log.clear();
      render();
    },
    record(input, kind, t) {
      log.add({ t, kind, input: input.id, label: input.label });
      if (framePending) return;
      framePending = true;
      deps.nextFrame(() => {
        framePending = false;
        live.refresh(currentReadout());
      });
    },
  };
  return session;
}
