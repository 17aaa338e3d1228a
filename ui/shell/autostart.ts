// The autostart entry follows the stored choice whatever changed it: the Options switch,
// undo and redo, or an imported configuration.
import type { Access } from "../access";
import type { Store } from "../model";

export interface AutostartFailures {
  /** The entry could not be set at start. */
  atStart(error: unknown): void;
  /** The entry could not follow a change; the choice stays as set and the next start tries again. */
  onChange(error: unknown): void;
}

/** Tells the host the choice now, then once per change of it. Returns the stop. */
export function followAutostart(store: Store, access: Pick<Access, "setAutostart">, failed: AutostartFailures): () => void {
  let told = store.cfg.startWithWindows;
  access.setAutostart(told).catch(failed.atStart);
  return store.subscribe(() => {
    const on = store.cfg.startWithWindows;
    if (on === told) return;
    told = on;
    access.setAutostart(on).catch(failed.onChange);
  });
}
