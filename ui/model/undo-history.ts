export const UNDO_LIMIT = 200;

/** Undo and redo as snapshots of the configuration (JSON text); only the newest `limit` are kept. */
export interface UndoHistory {
  /** Keeps the state before a change; a new change ends what could be redone. */
  record(before: string): void;
  /** The state to go back to, keeping `current` for redo; undefined when nothing is left. */
  undo(current: string): string | undefined;
  /** The state undone last, keeping `current` for undo; undefined when nothing is left. */
  redo(current: string): string | undefined;
  canUndo(): boolean;
  canRedo(): boolean;
  clear(): void;
}

export function createUndoHistory(limit = UNDO_LIMIT): UndoHistory {
  const undoStack: string[] = [];
  const redoStack: string[] = [];

  const push = (stack: string[], snapshot: string) => {
    stack.push(snapshot);
    if (stack.length > limit) stack.shift();
  };

  function travel(from: string[], to: string[], current: string): string | undefined {
    const snapshot = from.pop();
    if (snapshot !== undefined) push(to, current);
    return snapshot;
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
    clear() {
      undoStack.length = 0;
      redoStack.length = 0;
    },
  };
}
