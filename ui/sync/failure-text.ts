// The sync engine's own failure words, and how the window shows them with the host's:
// catalogue texts in the window's language. The log and the diagnostic keep the engine's
// words and its French message as they are.
import { hostFailureText } from "../access";
import { t, type TextKey } from "../i18n";

export const NO_BACKUP = "no backup";
export const BACKUP_UNREADABLE = "backup unreadable";
export const WRITES_OFF = "writes off";
export const BUSY = "busy";

const WORDS: Readonly<Record<string, TextKey>> = {
  [NO_BACKUP]: "err.noBackup",
  [BACKUP_UNREADABLE]: "err.backupBad",
  [WRITES_OFF]: "opt.restore.off",
  [BUSY]: "err.busy",
};

const VERIFY = /^la souris n'a pas pris la table du profil (\d+) \((\d+) slot\(s\) différent\(s\)\)$/;

/** A table that did not read back as written: the engine's message, in French like its log. */
export function verifyFailure(profileNumber: number, differing: number): Error {
  return new Error("la souris n'a pas pris la table du profil " + profileNumber + " (" + differing + " slot(s) différent(s))");
}

/** Any failure text that reaches the window, as it shows it. */
export function failureText(raw: string): string {
  if (Object.hasOwn(WORDS, raw)) return t(WORDS[raw]!);
  const verify = VERIFY.exec(raw);
  if (verify) return t("err.verify", { p: verify[1]!, n: verify[2]! });
  return hostFailureText(raw);
}
