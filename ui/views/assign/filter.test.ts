import { afterEach, describe, expect, it } from "vitest";
import { setLang } from "../../i18n";
import { createStore } from "../../model";
import { filterButtons } from "./filter";

afterEach(() => setLang("en"));

// The default configuration: factory buttons, and the auto-click macro on left's Easy-Shift slot.
const store = createStore({ saveConfig: () => {} });
store.load(null);
const shown = (query: string) => filterButtons(query, store).map((g) => [g.zone, g.buttons.map((b) => b.id)]);

describe("the button filter", () => {
  it.each<[string, string, Array<[string, string[]]>]>([
    ["an empty query keeps every button, Top then Side", "  ", [
      ["top", ["left", "right", "wheelClick", "wheelUp", "wheelDown", "tiltLeft", "tiltRight", "behindWheel", "topFront", "topRear"]],
      ["side", ["sideFrontUp", "sideRearUp", "sideFrontDown", "sideRearDown", "easyShift"]],
    ]],
    ["a button's label, trimmed and in any case, leaves only its group", " TILT ", [["top", ["tiltLeft", "tiltRight"]]]],
    ["a Primary slot's label matches", "middle click", [["top", ["wheelClick"]]]],
    ["an Easy-Shift slot's label matches", "auto-click", [["top", ["left"]]]],
    ["nothing matches", "zzz", []],
  ])("%s", (_, query, expected) => {
    expect(shown(query)).toEqual(expected);
  });

  it("ignores accents: inclinee finds both tilt buttons in French", () => {
    setLang("fr");
    expect(shown("inclinee")).toEqual([["top", ["tiltLeft", "tiltRight"]]]);
    expect(shown("INCLINÉE DROITE")).toEqual([["top", ["tiltRight"]]]);
  });
});
