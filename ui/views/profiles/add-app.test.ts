import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createStore, defaultConfig, type Store } from "../../model";
import { addAppTo } from "./add-app";

let store: Store;
beforeEach(() => {
  vi.useFakeTimers();
  store = createStore({ saveConfig: () => {} });
  const cfg = defaultConfig();
  cfg.profiles[3]!.apps = ["notepad.exe"];
  store.load(cfg);
});
afterEach(() => vi.useRealTimers());

const id = (slot: number) => store.cfg.profiles[slot - 1]!.id;
const apps = () => store.cfg.profiles.map((p) => p.apps);

describe("adding a program to a profile", () => {
  it("adds the file name of a typed path, from no list", () => {
    expect(addAppTo(store, id(2), " C:\\Games\\Foo\\FOO.EXE ")).toEqual({ app: "foo.exe", from: null });
    expect(apps()[1]).toEqual(["foo.exe"]);
  });

  it("moves a name another profile lists, as one undoable change", () => {
    expect(addAppTo(store, id(2), "Notepad.exe")).toEqual({ app: "notepad.exe", from: "Profile 4" });
    expect(apps()).toEqual([[], ["notepad.exe"], [], [], []]);
    store.undo();
    expect(apps()).toEqual([[], [], [], ["notepad.exe"], []]);
  });

  it.each([
    ["a blank name", "   "],
    ["a folder alone", "/usr/games/"],
    ["a name the profile lists already", "/opt/NOTEPAD.EXE"],
  ])("does nothing for %s", (_, typed) => {
    expect(addAppTo(store, id(4), typed)).toBeNull();
    expect(store.canUndo()).toBe(false);
  });
});
