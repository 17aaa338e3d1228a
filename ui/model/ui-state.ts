import type { ButtonId, Layer } from "../formats";
import type { ConfigLoss } from "./normalize";

export type Workspace = "assign" | "macros" | "profiles" | "tester";

/** What the views show; lives as long as the window, never saved. */
export interface UiState {
  ws: Workspace;
  layer: Layer;
  selBtn: ButtonId | null;
  selMacro: string | null;
  selProfile: string | null;
  btnQuery: string;
  macroQuery: string;
  openCat: string | null;
  foldedGroups: string[];
  /**
   * Files the host kept aside this run, until the user dismisses the notice: because they
   * could not be read, or, with what it changed, before the repaired configuration is saved.
   */
  keptFiles: ReadonlyArray<{ file: string; keptAs: string; repaired?: readonly ConfigLoss[] }>;
  /** Text typed into a field and not yet applied, by the field's name (which names its subject too). */
  drafts: Readonly<Record<string, string>>;
}

export function startUi(): UiState {
  return {
    ws: "assign", layer: "primary", selBtn: null, selMacro: null, selProfile: null,
    btnQuery: "", macroQuery: "", openCat: null, foldedGroups: [], keptFiles: [], drafts: {},
  };
}
