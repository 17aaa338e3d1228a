// @vitest-environment happy-dom
import { beforeEach, describe, expect, test, vi } from "vitest";
import { scrubField, type ScrubOptions } from "./scrub";
import { sliderEntry, sliderRow } from "./slider";
import { h } from "./h";
import { mount } from "./mount";

beforeEach(() => document.body.replaceChildren());

const press = (el: Element, k: string, init: KeyboardEventInit = {}): void => {
  el.dispatchEvent(new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true, ...init }));
};

describe("slider box entry", () => {
  test.each([
    ["12,5", 0, 100, 1, 13],
    ["250", 0, 100, 1, 100],
    ["-4", 0, 100, 1, 0],
    [" 7.4 ", 0, 100, 1, 7],
    ["3,26", 0, 10, 0.5, 3.5],
    ["0.3", 0, 1, 0.1, 0.3],
    ["14", 10, 40, 3, 13],
    ["10", 0, 10, 3, 9],
    ["abc", 0, 100, 1, null],
    ["", 0, 100, 1, null],
    ["1e3", 0, 100, 1, null],
  ])("%j in [%d, %d] step %d gives %j", (text, min, max, step, expected) => {
    expect(sliderEntry(text, { min, max, step })).toBe(expected);
  });

  test("the box shows and reports the value, reverts what is not a number, and Escape reverts", () => {
    const onChange = vi.fn();
    const row = mount(sliderRow({ label: "Delay", min: 0, max: 100, value: 40, onChange }));
    document.body.append(row);
    const box = row.querySelector<HTMLInputElement>(".num-input")!;
    const range = row.querySelector<HTMLInputElement>("input[type=range]")!;
    const type = (text: string, end: "Enter" | "Escape" = "Enter"): void => {
      box.focus();
      box.value = text;
      press(box, end);
    };
    type("12,5");
    expect([box.value, range.value, onChange.mock.calls]).toEqual(["13", "13", [[13]]]);
    expect(document.activeElement).not.toBe(box);
    type("abc");
    expect(box.value).toBe("13");
    type("70", "Escape");
    expect(box.value).toBe("13");
    expect(document.activeElement).not.toBe(box);
    expect(onChange).toHaveBeenCalledOnce();
  });
});

describe("scrub field", () => {
  function field(extra: Partial<ScrubOptions> = {}) {
    let value = 10;
    const calls: string[] = [];
    const el = mount(scrubField({
      label: "X",
      get: () => value,
      set: (v) => {
        value = v;
        calls.push(`set ${v}`);
      },
      begin: () => calls.push("begin"),
      commit: () => calls.push("commit"),
      ...extra,
    }));
    document.body.append(el);
    const input = el.querySelector("input")!;
    return { input, calls, value: () => value };
  }

  const pointer = (target: EventTarget, type: string, clientX: number, init: PointerEventInit = {}): void => {
    target.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, clientX, ...init }));
  };

  const drag = (input: HTMLElement, dx: number, mods: PointerEventInit = {}): void => {
    pointer(input, "pointerdown", 100);
    pointer(document, "pointermove", 100 + dx / 2, mods);
    pointer(document, "pointermove", 100 + dx, mods);
    pointer(document, "pointerup", 100 + dx, mods);
  };

  test.each([
    ["plain", {}, 30],
    ["Shift", { shiftKey: true }, 12],
    ["Ctrl", { ctrlKey: true }, 210],
  ])("40 px to the right with %s held", (_, mods, expected) => {
    const f = field();
    drag(f.input, 40, mods);
    expect(f.value()).toBe(expected);
    expect(f.calls[0]).toBe("begin");
    expect(f.calls.at(-1)).toBe("commit");
    expect(f.calls.filter((c) => c === "begin" || c === "commit")).toHaveLength(2);
  });

  test("the value is clamped; a move of 3 px or less is no gesture and opens the text for editing", () => {
    const f = field({ max: 15 });
    drag(f.input, 400);
    expect(f.value()).toBe(15);

    const g = field();
    drag(g.input, 3);
    expect(g.calls).toEqual([]);
    expect(document.activeElement).toBe(g.input);
    expect([g.input.selectionStart, g.input.selectionEnd]).toEqual([0, g.input.value.length]);
  });

  test("editing: Enter applies, Escape restores, arrows step and keep the text selected", () => {
    const f = field({ decimals: 2 });
    expect(f.input.value).toBe("10.00");
    f.input.focus();
    f.input.value = "1 234,5";
    press(f.input, "Enter");
    expect([f.value(), f.input.value]).toEqual([1234.5, "1234.50"]);

    f.input.focus();
    f.input.value = "99";
    press(f.input, "Escape");
    expect([f.value(), f.input.value, document.activeElement === f.input]).toEqual([1234.5, "1234.50", false]);

    f.input.focus();
    press(f.input, "ArrowUp", { shiftKey: true });
    press(f.input, "ArrowDown");
    expect([f.value(), f.input.selectionStart, f.input.selectionEnd]).toEqual([1243.5, 0, 7]);
    expect(f.calls.filter((c) => c === "begin")).toHaveLength(3);
  });

  test("Enter applies once and hands the focus to the field's row: the leave that follows applies nothing more", () => {
    const set = vi.fn();
    // Drawn before the change: get() reads the value of its render until the next one.
    const row = mount(h("div", { class: "row", tabIndex: -1 }, scrubField({ label: "X", get: () => 10, set })));
    document.body.append(row);
    const input = row.querySelector("input")!;
    input.focus();
    input.value = "123";
    press(input, "Enter");
    expect([set.mock.calls, document.activeElement]).toEqual([[[123]], row]);
  });

  test("a change of 0.000001 or less is not applied; leaving the field applies", () => {
    const f = field();
    f.input.focus();
    f.input.value = "10.0000005";
    f.input.blur();
    expect(f.calls).toEqual([]);
    expect(f.input.value).toBe("10.0");
    f.input.focus();
    f.input.value = "11";
    f.input.blur();
    expect(f.calls).toEqual(["begin", "set 11", "commit"]);
  });

  test("the read-only form shows the value only", () => {
    const el = mount(scrubField({ label: "X", get: () => 2.5, set: () => {}, readOnly: true }));
    expect([el.querySelector("input"), el.textContent]).toEqual([null, "X2.5"]);
  });
});
