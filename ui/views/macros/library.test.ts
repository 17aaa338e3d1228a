import { describe, expect, it } from "vitest";
import { defaultConfig, newMacro, type Macro } from "../../model";
import { libraryOf, useCounts } from "./library";

const macro = (name: string, group: string): Macro => ({ ...newMacro(), name, group });
const macros = [macro("Fire", "Jeux"), macro("Écran", "Bureau"), macro("Reload", "Jeux"), macro("Solo", "Bureau")];
const shape = (lib: ReturnType<typeof libraryOf>) => lib.groups.map((g) => [g.name, g.folded, g.macros.map((m) => m.name)]);

describe("the library", () => {
  it("groups in order of first appearance and folds the listed groups", () => {
    const lib = libraryOf(macros, "", ["Bureau"]);
    expect(shape(lib)).toEqual([["Jeux", false, ["Fire", "Reload"]], ["Bureau", true, ["Écran", "Solo"]]]);
    expect(lib.headers).toBe(true);
  });

  it("filters by name or group, accents and case aside, with every group open", () => {
    expect(shape(libraryOf(macros, "  ECRAN ", ["Bureau"]))).toEqual([["Bureau", false, ["Écran"]]]);
    expect(shape(libraryOf(macros, "jeu", []))).toEqual([["Jeux", false, ["Fire", "Reload"]]]);
    expect(libraryOf(macros, "jeu", []).headers).toBe(false);
    expect(libraryOf(macros, "zzz", []).groups).toEqual([]);
  });

  it("counts the slots that play each macro", () => {
    const cfg = defaultConfig();
    const id = cfg.macros[0]!.id;
    cfg.profiles[2]!.bindings.right.shift = { kind: "macro", macroId: id };
    expect(useCounts(cfg)).toEqual(new Map([[id, 2]]));
  });
});
