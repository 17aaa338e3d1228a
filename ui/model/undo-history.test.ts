import { describe, expect, it } from "vitest";
import { createUndoHistory } from "./undo-history";

describe("undo entries' tokens", () => {
  it("name the entry undo would take back now, each change its own", () => {
    const history = createUndoHistory<string>();
    expect(history.newest()).toBeNull();
    history.record("a");
    const first = history.newest();
    history.record("b");
    const second = history.newest();
    expect(first).not.toBeNull();
    expect(second).not.toBe(first);

    expect(history.undo("c")).toBe("b");
    expect(history.newest()).toBe(first);
    expect(history.undo("b")).toBe("a");
    expect(history.newest()).toBeNull();
  });

  it("give a redone change a new token, so an older holder cannot take it back again", () => {
    const history = createUndoHistory<string>();
    history.record("a");
    const change = history.newest();
    history.undo("b");
    history.redo("a");
    expect(history.canUndo()).toBe(true);
    expect(history.newest()).not.toBe(change);
    expect(history.newest()).not.toBeNull();
  });

  it("stay with their entries when the oldest are dropped, and are gone after clear", () => {
    const history = createUndoHistory<string>(2);
    history.record("a");
    history.record("b");
    const kept = history.newest();
    history.record("c");
    history.undo("d");
    expect(history.newest()).toBe(kept);
    history.clear();
    expect(history.newest()).toBeNull();
  });
});
