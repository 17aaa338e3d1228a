import { parseButtonTable, toHex, type Entry } from "../formats";
import { importDevice, PROFILE_SLOTS } from "../model";
import { errorText } from "../shared/error-text";
import { backUpOnce } from "./restore";
import { macroKey, REREAD_KEY, tableKey, WRITTEN_KEY, writtenRecordOf } from "./records";
import type { Session } from "./session";
import type { Writer } from "./writer";

/** Finding the mouse: its status, its five tables, the first import or a re-read, the backup, then a first run. */
export interface Connection {
  /** Queued behind other device work. Never rejects: failures end in phase `error`. */
  connect(): Promise<void>;
  /** Reads the mouse again and imports it over the configuration, keeping the library's other macros. */
  reread(): Promise<void>;
  /** The re-read for a job already running in the device queue. */
  rereadNow(): Promise<void>;
}

export function createConnection(session: Session, writer: Writer): Connection {
  const { store, access, log, known, written } = session;
  let rereadAsked = false;
  /** Whether a re-read left asked by an earlier run of the program was looked for. */
  let storedRereadChecked = false;

  /** The request is stored as well, so that a re-read that cannot run now still runs after a restart. */
  async function setReread(asked: boolean): Promise<void> {
    rereadAsked = asked;
    await access.saveState(REREAD_KEY, asked).catch((error: unknown) => log.add("ERREUR relecture : " + errorText(error)));
  }

  async function checkStoredReread(): Promise<void> {
    if (storedRereadChecked) return;
    if ((await access.loadState(REREAD_KEY)) === true) rereadAsked = true;
    storedRereadChecked = true;
  }

  /** A failed check must not keep the mouse from connecting: it counts as not running. */
  async function swarmAtConnect(): Promise<boolean> {
    try {
      return await access.swarmRunning();
    } catch (error) {
      log.add("swarm : vérification impossible (" + errorText(error) + "), compté comme fermé");
      return false;
    }
  }

  async function readTables(): Promise<Entry[][]> {
    const tables: Entry[][] = [];
    session.update({ phase: "reading", job: { kind: "read", profile: 0 }, done: 0, total: PROFILE_SLOTS });
    for (let profile = 0; profile < PROFILE_SLOTS; profile++) {
      session.update({ job: { kind: "read", profile }, done: profile, total: PROFILE_SLOTS });
      const bytes = await access.readButtonTable(profile);
      const table = parseButtonTable(bytes);
      known.set(profile, table.entries);
      tables.push(table.entries);
      written.set(tableKey(profile), toHex(bytes));
      log.add("table P" + (profile + 1) + " lue (checksum " + (table.checksumOk ? "OK" : "FAUX") + ")");
    }
    return tables;
  }

  /**
   * The tables the resident kept, when the mouse cannot have changed since they were read
   * (its link epoch is still theirs); they count as read.
   */
  async function takeKeptTables(): Promise<Entry[][] | null> {
    const kept = await access.keptTables();
    session.linkEpoch = kept.epoch;
    if (!kept.tables) return null;
    const tables = kept.tables.map((bytes, profile) => {
      const entries = parseButtonTable(bytes).entries;
      known.set(profile, entries);
      written.set(tableKey(profile), toHex(bytes));
      return entries;
    });
    log.add("tables reprises du résident (époque " + kept.epoch + ")");
    return tables;
  }

  async function importMouse(tables: Entry[][]): Promise<void> {
    const reread = rereadAsked;
    const imported = await importDevice(tables, async (profile, slot) => {
      session.update({ job: { kind: "read", profile, key: slot } });
      const bytes = await access.readMacroSlot(profile, slot);
      if (bytes) written.set(macroKey(profile, slot), toHex(bytes));
      else written.forget(macroKey(profile, slot));
      return bytes;
    });
    store.applyDeviceImport(imported.bindings, imported.macros, session.device.activeProfile, { reread });
    if (reread) await setReread(false);
  }

  async function connectNow(): Promise<void> {
    writer.cancel();
    try {
      const [status, swarm] = await Promise.all([access.deviceStatus(), swarmAtConnect()]);
      const changed = JSON.stringify(status) !== JSON.stringify(session.device);
      session.device = status;
      session.setSwarm(swarm);
      if (changed) store.refresh();
      log.add("connexion : " + JSON.stringify(status) + " swarm=" + swarm);
      if (!status.connected) {
        session.update({ phase: "offline", looking: false, job: null });
        return;
      }
      // Reading from here on, from the mouse or from what the resident kept.
      session.update({ phase: "reading", looking: false, job: null });
      written.replace(writtenRecordOf(await access.loadState(WRITTEN_KEY)));
      await checkStoredReread();
      // A re-read asked for always reads the mouse itself.
      const tables = (rereadAsked ? null : await takeKeptTables()) ?? (await readTables());
      if (!store.cfg.importedFromDevice || rereadAsked) await importMouse(tables);
      await written.save();
      await backUpOnce(session);
      session.update({ phase: "idle", job: null, error: null });
      writer.schedule(0);
    } catch (error) {
      const text = errorText(error);
      log.add("ERREUR lecture : " + text);
      session.update({ phase: "error", looking: false, job: null, error: text });
    }
  }

  async function rereadNow(): Promise<void> {
    await setReread(true);
    await connectNow();
  }

  return {
    connect: () => session.queue.run(connectNow),
    async reread() {
      // Stored at once, so that a re-read waiting behind other work survives a restart.
      await setReread(true);
      return session.queue.run(connectNow);
    },
    rereadNow,
  };
}
