// What Options, the update popover and the Swarm import use of the window's context.
import type { Access } from "../../access";
import type { Store } from "../../model";
import type { SyncEngine } from "../../sync";
import type { Updater } from "../../update";

/** The offered update and what can be done with it. */
export type UpdateOffers = Pick<Updater, "offered" | "postpone" | "install" | "checkNow">;

export interface OptionsContext {
  readonly store: Store;
  readonly sync: Pick<SyncEngine, "restore" | "diagnostic">;
  readonly access: Access;
  readonly updater: UpdateOffers;
}
