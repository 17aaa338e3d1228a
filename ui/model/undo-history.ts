export const UNDO_LIMIT = 200;

/**
 * Names one entry of the undo stack: the change that Ctrl+Z would take back while it is
 * on top. A redone change comes back under a new name, so whoever held the old one (an
 * Undo on a toast) cannot take it back twice.
 */
export type UndoToken = number;

/** Undo and redo as snapshots of the configuration; only the newest `limit` are kept. */
export interface UndoHistory<S> {
  /** Keeps the state before a change; a new change ends what could be redone. */
  record(before: S): void;
  /** The state to go back to, keeping `current` for redo; undefined when nothing is left. */
  undo(current: S): S | undefined;
  /** The state undone last, keeping `current` for undo; undefined when nothing is left. */
  redo(current: S): S | undefined;
  canUndo(): boolean;
  canRedo(): boolean;
  /** The entry undo would take back now, null when there is none. */
  newest(): UndoToken | null;
  clear(): void;
}

interface Entry<S> {
  snapshot: S;
  token: UndoToken;
}

export function createUndoHistory<S>(limit = UNDO_LIMIT): UndoHistory<S> {
  const undoStack: Entry<S>[] = [];
  const redoStack: Entry<S>[] = [];
  let lastToken = 0;

  const push = (stack: Entry<S>[], snapshot: S) => {
    stack.push({ snapshot, token: ++lastToken });
    if (stack.length > limit) stack.shift();
  };

  function travel(from: Entry<S>[], to: Entry<S>[], current: S): S | undefined {
    const entry = from.pop();
    if (entry !== undefined) push(to, current);
    return entry?.snapshot;
  }

  return {
    record(before) {
      push(undoStack, before);
      redoStack.length = 0;
    },
    undo: (current) => travel(undoStack, redoStack, current),
    redo: (current) => travel(redoStack, undoStack, current),
    canUndo: () => undoStack.length > 0,
    canRedo: () => redoStack.length > 0,
    newest: () => undoStack.at(-1)?.token ?? null,
    clear() {
      undoStack.length = 0;
      redoStack.length = 0;
    },
  };
}
