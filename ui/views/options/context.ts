// What Options, the update popover and the Swarm import use of the window's context.
import type { Access, UpdateOffer } from "../../access";
import type { Store } from "../../model";
import type { SyncEngine } from "../../sync";
import type { Result } from "../../shared/result";

export type CheckAnswer =
  | { readonly kind: "update"; readonly update: UpdateOffer }
  | { readonly kind: "none"; readonly current: string }
  | { readonly kind: "error"; readonly error: string };

/** The offered update and what can be done with it. */
export interface UpdateOffers {
  readonly offered: UpdateOffer | null;
  postpone(): void;
  install(update: UpdateOffer): Promise<Result<void>>;
  /** A check asked for by the user: a postponed version is offered again. */
  checkNow(): Promise<CheckAnswer>;
}

export interface OptionsContext {
  readonly store: Store;
  readonly sync: Pick<SyncEngine, "restore" | "diagnostic">;
  readonly access: Access;
  readonly updater: UpdateOffers;
}
