import { describe, expect, it } from "vitest";
import type { ButtonId, Layer } from "../../formats";
import { createStore, type Store } from "../../model";
import { factoryDisabled, slotOf, swapDisabled } from "./slot";

const LOCK = "Locked for safety: the primary left button always stays the left click.";

function freshStore(): Store {
  const store = createStore({ saveConfig: () => {} });
  store.load(null);
  return store;
}

describe("Factory and Swap", () => {
  it.each<[string, ButtonId, Layer, (s: Store) => void, string | boolean]>([
    ["the locked slot, saying why", "left", "primary", () => {}, LOCK],
    ["a slot at its factory function", "right", "primary", () => {}, true],
    ["an Easy-Shift slot at its factory Disabled", "right", "shift", () => {}, true],
    ["a changed slot offers Factory", "right", "primary", (s) => s.setAction("right", "primary", { kind: "fn", id: "disable" }), false],
    ["a changed Easy-Shift slot offers Factory", "right", "shift", (s) => s.setAction("right", "shift", { kind: "fn", id: "mouse.middle" }), false],
    ["the Easy-Shift key's own Easy-Shift slot is not applicable", "easyShift", "shift", (s) => s.setAction("easyShift", "shift", { kind: "fn", id: "mouse.middle" }), true],
  ])("Factory: %s", (_, button, layer, before, expected) => {
    const store = freshStore();
    before(store);
    expect(factoryDisabled(store, button, layer)).toBe(expected);
  });

  it("Swap is refused only for the button with the locked slot", () => {
    expect([swapDisabled("left"), swapDisabled("right"), swapDisabled("easyShift")]).toEqual([LOCK, false, false]);
  });
});

describe("a slot", () => {
  it("of the Easy-Shift key shows no function on its Easy-Shift layer, until the key moves away", () => {
    const store = freshStore();
    expect(slotOf(store, "easyShift", "shift")).toMatchObject({ notApplicable: true, label: "—", locked: false });
    store.swapLayers("easyShift");
    expect(slotOf(store, "easyShift", "shift")).toMatchObject({ notApplicable: false, label: "Easy-Shift[+] (while held)" });
    expect(slotOf(store, "easyShift", "primary")).toMatchObject({ notApplicable: false, label: "Disabled" });
  });

  it("names a library macro, and a dangling one as deleted", () => {
    const store = freshStore();
    expect(slotOf(store, "left", "shift").label).toBe("Auto-click 100 ms");
    store.setAction("right", "primary", { kind: "macro", macroId: "gone" });
    expect(slotOf(store, "right", "primary")).toMatchObject({ label: "Deleted macro", support: { level: "macro" } });
  });
});
