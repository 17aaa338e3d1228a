import type { ButtonId, Layer } from "../formats";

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
  /** Files the host kept aside this run because they could not be read, until the user dismisses the notice. */
  keptFiles: ReadonlyArray<{ file: string; keptAs: string }>;
}

export function startUi(): UiState {
  return {
    ws: "assign", layer: "primary", selBtn: null, selMacro: null, selProfile: null,
    btnQuery: "", macroQuery: "", openCat: null, foldedGroups: [], keptFiles: [],
  };
}
