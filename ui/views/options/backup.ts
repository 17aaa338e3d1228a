// The backup of the mouse's original setup: what the row says of it, and its restore.
import type { Access } from "../../access";
import { formatDateTime, t } from "../../i18n";
import { confirmDialog, toast } from "../../kit";
import { isObject } from "../../shared/is-object";
import { BACKUP_KEY, failureText } from "../../sync";
import type { OptionsContext } from "./context";

export interface BackupSummary {
  /** The backup's date as stored (ISO 8601). */
  date: string;
  slots: number;
  /** Taken after the first backup was lost: not the mouse's original setup. */
  afterLoss: boolean;
}

/** Null while no backup record exists (or the host cannot be asked). */
export async function loadBackupSummary(access: Access): Promise<BackupSummary | null> {
  let record: unknown;
  try {
    record = await access.loadState(BACKUP_KEY);
  } catch {
    return null;
  }
  if (!isObject(record)) return null;
  return {
    date: typeof record.date === "string" ? record.date : "",
    slots: isObject(record.slots) ? Object.keys(record.slots).length : 0,
    afterLoss: record.afterLoss !== undefined,
  };
}

export function backupText(backup: BackupSummary | null): string {
  if (!backup) return t("opt.backup.none");
  const at = Date.parse(backup.date);
  return t(backup.afterLoss ? "opt.backup.lost" : "opt.backup.d", {
    date: Number.isNaN(at) ? backup.date : formatDateTime(at),
    n: backup.slots,
  });
}

export async function confirmRestore(ctx: OptionsContext, returnTo: HTMLElement): Promise<void> {
  const confirmed = await confirmDialog({
    title: t("opt.restoreTitle"),
    text: t("opt.restoreText"),
    confirmLabel: t("opt.restore"),
    danger: true,
    returnTo,
  });
  if (!confirmed) return;
  const done = await ctx.sync.restore();
  if (done.ok) toast(t("opt.restored"), { tone: "ok", icon: "undo" });
  else toast(`${t("opt.restoreFail")} · ${failureText(done.error)}`, { tone: "bad" });
}
