// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { button, primaryButton } from "./buttons";
import { confirmDialog, promptDialog } from "./dialogs";
import { h } from "./h";
import { element } from "./test-elements";
import { openMenu } from "./menu";
import { openModal } from "./modal";
import { modalStack } from "./stack";
import { floatingOpen, openPopover } from "./floating";

const key = (k: string, init: KeyboardEventInit = {}): void => {
  const target = document.activeElement ?? document.body;
  target.dispatchEvent(new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true, ...init }));
};
const focused = (): string | null | undefined =>
  (document.activeElement as HTMLElement | null)?.getAttribute("aria-label") ?? document.activeElement?.textContent;

let opener: HTMLButtonElement;
beforeEach(() => {
  document.body.replaceChildren();
  opener = element("button", { id: "opener" }, "open");
  document.body.append(opener);
  opener.focus();
});
afterEach(() => {
  while (modalStack.length) modalStack[modalStack.length - 1]!.close();
});

describe("initial focus", () => {
  const field = () => h("input", { type: "text", "aria-label": "field" });
  test.each([
    ["the autofocus element", () => [field(), button({ label: "marked", autofocus: true })], "marked"],
    ["the first text field", () => [h("input", { type: "checkbox" }), field()], "field"],
    ["the primary button", () => [], "OK"],
  ])("goes to %s", (_, body, expected) => {
    openModal({ title: "T", body: body(), actions: [button({ label: "Cancel" }), primaryButton({ label: "OK" })] });
    expect(focused()).toBe(expected);
  });

  test("falls back to the close button", () => {
    openModal({ title: "T", closeLabel: "Close (Esc)" });
    expect(focused()).toBe("Close (Esc)");
  });
});

test("retitle puts new texts in the head, keeping the names the dialog is labelled by", () => {
  const { dialog, retitle } = openModal({ title: "Options", description: "Saved", closeLabel: "Close (Esc)" });
  retitle({ title: "Préférences", description: "Enregistré", closeLabel: "Fermer (Échap)" });
  const by = (attr: string) => document.getElementById(dialog.getAttribute(attr)!)?.textContent;
  expect([by("aria-labelledby"), by("aria-describedby")]).toEqual(["Préférences", "Enregistré"]);
  expect(focused()).toBe("Fermer (Échap)");
});

test("Tab and Shift+Tab cycle inside the dialog", () => {
  openModal({ title: "T", closeLabel: "x", actions: [button({ label: "A" }), primaryButton({ label: "B" })] });
  expect(focused()).toBe("B");
  key("Tab");
  expect(focused()).toBe("x");
  key("Tab", { shiftKey: true });
  expect(focused()).toBe("B");
  key("Tab", { shiftKey: true });
  expect(focused()).toBe("A");
});

test("Tab in a menu inside the dialog closes it and moves on from its anchor", () => {
  const modal = openModal({ title: "T", closeLabel: "x", body: [button({ label: "menu" }), button({ label: "after" })] });
  openMenu(modal.body.querySelector("button")!, [{ label: "item", run: () => {} }]);
  key("Tab");
  expect([floatingOpen(), focused()]).toEqual([false, "after"]);
});

test("a popover opened over the dialog from outside it keeps Tab until it closes, then focus goes into the dialog", () => {
  openModal({ title: "T", closeLabel: "x", body: button({ label: "in dialog" }) });
  openPopover(opener, [button({ label: "Later" }), button({ label: "Install" })], { label: "Update" });
  expect(focused()).toBe("Later");
  key("Tab");
  expect(focused()).toBe("Install");
  key("Tab");
  expect([floatingOpen(), focused()]).toEqual([true, "Later"]);
  key("Tab", { shiftKey: true });
  expect(focused()).toBe("Install");
  key("Escape");
  expect([floatingOpen(), modalStack.length, focused()]).toEqual([false, 1, "x"]);
});

describe("closing", () => {
  test("Escape closes an open menu inside first, then the dialog, and focus goes back", () => {
    let closed = 0;
    const modal = openModal({ title: "T", body: button({ label: "menu" }), onClose: () => closed++ });
    const anchor = modal.body.querySelector("button")!;
    openMenu(anchor, [{ label: "item", run: () => {} }]);
    expect(floatingOpen()).toBe(true);
    key("Escape");
    expect(floatingOpen()).toBe(false);
    expect(modalStack).toHaveLength(1);
    expect(document.activeElement).toBe(anchor);
    key("Escape");
    expect(modalStack).toHaveLength(0);
    expect(closed).toBe(1);
    expect(document.activeElement).toBe(opener);
  });

  test("a press on the backdrop closes only the topmost dialog", () => {
    openModal({ title: "lower", body: button({ label: "inner" }) });
    const inner = document.activeElement;
    const top = openModal({ title: "upper" });
    const layers = document.querySelectorAll<HTMLElement>(".modal-layer");
    top.dialog.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
    expect(modalStack).toHaveLength(2);
    layers[0]!.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
    expect(modalStack).toHaveLength(2);
    layers[1]!.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
    expect(modalStack).toHaveLength(1);
    expect(document.activeElement).toBe(inner);
  });

  test("focus returns to the rebuilt opener, else to the return target", () => {
    const target = element("button", null, "target");
    document.body.append(target);
    const first = openModal({ title: "T", returnTo: target });
    const rebuilt = element("button", { id: "opener" }, "open again");
    opener.replaceWith(rebuilt);
    first.close();
    expect(document.activeElement).toBe(rebuilt);

    rebuilt.focus();
    const second = openModal({ title: "T", returnTo: target });
    rebuilt.remove();
    second.close();
    expect(document.activeElement).toBe(target);
  });
});

describe("confirmation", () => {
  const labels = (): string[] => [...document.querySelectorAll(".dialog-actions button")].map((b) => b.textContent!);

  test.each([
    [false, "Reset"],
    [true, "Cancel"],
  ])("danger %s: focus on %s, actions Cancel then Confirm", (danger, expected) => {
    void confirmDialog({ title: "Reset?", confirmLabel: "Reset", cancelLabel: "Cancel", danger });
    expect(labels()).toEqual(["Cancel", "Reset"]);
    expect(focused()).toBe(expected);
  });

  test.each([
    { how: "Escape", act: () => key("Escape"), expected: false },
    { how: "Cancel", act: () => (document.querySelector(".dialog-actions button") as HTMLElement).click(), expected: false },
    {
      how: "Confirm",
      act: () => (document.querySelector(".dialog-actions button:last-child") as HTMLElement).click(),
      expected: true,
    },
  ])("$how resolves to $expected", async ({ act, expected }) => {
    const answer = confirmDialog({ title: "T", confirmLabel: "Yes", danger: true });
    act();
    await expect(answer).resolves.toBe(expected);
  });
});

describe("prompt", () => {
  const field = (): HTMLInputElement => document.querySelector(".dialog input")!;
  const error = (): string => document.querySelector(".prompt-error")!.textContent!;
  const type = (text: string): void => {
    field().value = text;
    field().dispatchEvent(new Event("input", { bubbles: true }));
    key("Enter");
  };

  test("starts with the value selected, refuses an empty text silently, resolves trimmed", async () => {
    const answer = promptDialog({ title: "Rename", label: "Name", value: "Profile 1" });
    expect(document.activeElement).toBe(field());
    expect([field().selectionStart, field().selectionEnd]).toEqual([0, 9]);
    type("   ");
    expect(field().getAttribute("aria-invalid")).toBe("true");
    expect(error()).toBe("");
    expect(document.activeElement).toBe(field());
    type("  Aim  ");
    await expect(answer).resolves.toBe("Aim");
  });

  test("a check's error text is shown under the field; closing resolves to nothing", async () => {
    const answer = promptDialog({ title: "T", label: "L", check: (v) => (v.includes(" ") ? "No blanks" : undefined) });
    type("a b");
    expect(error()).toBe("No blanks");
    expect(modalStack).toHaveLength(1);
    key("Escape");
    await expect(answer).resolves.toBeUndefined();
  });
});
