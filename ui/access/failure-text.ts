// The host's failure texts as the window shows them. Those that are the program's own
// words become catalogue texts in the window's language; those that name a part that
// failed keep the host's detail after the catalogue text; any other text (the system's
// own message, a transfer's detail) is shown as it came.
import { t, type TextKey } from "../i18n";
import { NOT_A_RECORD } from "./replies";

const WORDS: Readonly<Record<string, TextKey>> = {
  lock: "err.lock",
  "device writes are disabled (Options)": "err.writesOff",
  "refused: not a button table for this profile": "err.refused",
  "refused: not a macro struct for this slot": "err.refused",
  "KONE XP Air not found": "sb.sync.offline",
  "no ACK from the mouse": "err.noAck",
  "profile out of range": "err.profile",
  [NOT_A_RECORD]: "err.reply",
};

const DETAILED: ReadonlyArray<readonly [prefix: string, key: TextKey]> = [
  ["hidapi: ", "err.open"],
  ["open: ", "err.open"],
];

export function hostFailureText(raw: string): string {
  if (Object.hasOwn(WORDS, raw)) return t(WORDS[raw]!);
  const detailed = DETAILED.find(([prefix]) => raw.startsWith(prefix));
  return detailed ? `${t(detailed[1])} · ${raw}` : raw;
}
