// What every part of the window reads and acts through; handed to the workspace views too.
import type { Access } from "../access";
import type { Store } from "../model";
import type { SyncEngine } from "../sync";
import type { Updater } from "../update";

export interface ShellContext {
  readonly store: Store;
  readonly sync: SyncEngine;
  readonly access: Access;
  readonly updater: Updater;
}
