// What the workspace's pieces ask of it: the store to read, the view-local picker state,
// and every change they can make.
import type { Action, ButtonId, GroupId, Layer } from "../../formats";
import type { Store } from "../../model";

export interface AssignCommands {
  readonly store: Store;
  /** The picker's search text, shared by every button and both layers. */
  readonly search: string;
  readonly capturing: boolean;

  select(button: ButtonId | null): void;
  setLayer(layer: Layer): void;
  assign(button: ButtonId, layer: Layer, action: Action): void;
  reset(button: ButtonId, layer: Layer): void;
  swap(button: ButtonId): void;
  /** A new empty macro on the slot, then the Macros workspace with it selected. */
  createMacro(button: ButtonId, layer: Layer): void;
  toggleCategory(id: GroupId): void;
  setSearch(text: string): void;
  startCapture(button: ButtonId, layer: Layer): void;
  cancelCapture(): void;
}
