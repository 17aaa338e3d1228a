import { errorText } from "../shared/error-text";
import { err, ok, type Result } from "../shared/result";
import { BUSY, WRITES_OFF } from "./failure-text";
import {
  BACKUP_KEY, backupOf, keptStateOf, macroKey, restorePlanOf, STATE_KEPT_KEY, tableKey, type RestorePlan,
} from "./records";
import type { Session } from "./session";
import type { Writer } from "./writer";

/** Keeps the mouse's setup once, the first time all five tables are known; never replaced afterwards. */
export async function backUpOnce({ access, written, now }: Session): Promise<void> {
  const backup = backupOf(written.current, now());
  if (!backup || (await access.loadState(BACKUP_KEY)) !== null) return;
  // The record of what the mouse held was lost, its backup with it: this one is only the
  // mouse as it is now, and says so.
  const lost = keptStateOf(await access.loadState(STATE_KEPT_KEY));
  await access.saveState(BACKUP_KEY, lost ? { ...backup, afterLoss: lost } : backup);
}

/**
 * Writes the backup back, then reads the mouse again, after any device work already queued.
 * Fails with "no backup", "writes off", "busy" (a run or a restore queued or writing) or a write error.
 */
export function createRestore(session: Session, writer: Writer, reread: () => Promise<void>): () => Promise<Result<void>> {
  const { store, access, log, written } = session;
  let restoring = false;

  async function writeBack({ slots, tables }: RestorePlan): Promise<void> {
    try {
      for (const [i, w] of slots.entries()) {
        writer.showWrite("macro", w.profile, w.slot, slots.length + tables.length - i);
        await writer.writeMacroSlot(w.profile, w.slot!, w.bytes);
        written.set(macroKey(w.profile, w.slot!), w.hex);
      }
      for (const [i, w] of tables.entries()) {
        writer.showWrite("table", w.profile, undefined, tables.length - i);
        await access.writeButtonTable(w.profile, w.bytes, writer.progress);
        written.set(tableKey(w.profile), w.hex);
      }
    } catch (error) {
      // What reached the mouse before the failure is recorded all the same: macro slots
      // are not read back at the next connection, so a stale record would never be mended.
      await written.save().catch(() => {});
      throw error;
    }
    await written.save();
    log.add("restauration : " + slots.length + " slot(s) macro et " + tables.length + " tables écrits");
  }

  async function run(plan: RestorePlan): Promise<Result<void>> {
    // Writing may have been switched off while the restore waited its turn.
    if (!store.cfg.deviceWrites) return err(WRITES_OFF);
    writer.cancel();
    try {
      await writeBack(plan);
    } catch (error) {
      const text = errorText(error);
      log.add("ERREUR restauration : " + text);
      // Part of the backup may be on the mouse now: bring it back in line with the configuration.
      if (session.device.connected) {
        session.update({ phase: "pending", job: null });
        writer.schedule(0);
      } else {
        session.update({ phase: "offline", job: null });
      }
      return err(text);
    }
    await reread();
    return ok(undefined);
  }

  async function loadPlan(): Promise<Result<RestorePlan>> {
    try {
      return restorePlanOf(await access.loadState(BACKUP_KEY));
    } catch (error) {
      return err(errorText(error));
    }
  }

  return async () => {
    const plan = await loadPlan();
    if (!plan.ok) return plan;
    if (!store.cfg.deviceWrites) return err(WRITES_OFF);
    if (restoring || writer.busy) return err(BUSY);
    restoring = true;
    try {
      return await session.queue.run(() => run(plan.value));
    } finally {
      restoring = false;
    }
  };
}
