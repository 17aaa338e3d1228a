// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { draw } from "../../kit";
import { createStore, type Store } from "../../model";
import { nameField } from "./name-field";

let store: Store;
let region: HTMLElement;

const field = () => region.querySelector<HTMLInputElement>("input")!;
const render = () => draw(region, nameField(store, store.profile()));

function type(text: string): void {
  field().focus();
  field().value = text;
  field().dispatchEvent(new Event("input"));
}

const press = (key: string) => field().dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));

beforeEach(() => {
  vi.useFakeTimers();
  store = createStore({ saveConfig: () => {} });
  store.load({});
  region = document.createElement("div");
  document.body.replaceChildren(region);
  store.subscribe(render);
  render();
});
afterEach(() => vi.useRealTimers());

describe("the name field", () => {
  it("renames on Enter with the trimmed name, even when a render came while typing", () => {
    type("  Shooters ");
    render();
    press("Enter");
    expect(store.profile().name).toBe("Shooters");
    expect(field().value).toBe("Shooters");
    expect(document.activeElement).not.toBe(field());
  });

  it("renames on leaving", () => {
    type("Racing");
    field().blur();
    expect(store.profile().name).toBe("Racing");
  });

  it.each([
    ["Escape", "Other", "Escape"],
    ["a blank name", "   ", "Enter"],
  ])("reverts on %s", (_, typed, key) => {
    type(typed);
    press(key);
    expect(store.profile().name).toBe("Profile 1");
    expect(field().value).toBe("Profile 1");
    expect(store.canUndo()).toBe(false);
  });
});
