// A file dropped onto the window: a Swarm II macro file or an exported configuration
// goes through its usual import; anything else is refused and changes nothing.
import { t } from "../../i18n";
import { toast } from "../../kit";
import type { Store } from "../../model";
import { importConfigFile } from "./config-file";
import { importSwarmFile } from "./swarm-import";

export type ImportKind = "swarm" | "config";

/** What a file is imported as, by its name's extension (any case); null when it is neither. */
export function importKindOf(fileName: string): ImportKind | null {
  const extension = /\.([^./\\]+)$/.exec(fileName)?.[1]?.toLowerCase();
  if (extension === "dat") return "swarm";
  if (extension === "json") return "config";
  return null;
}

const NAME_SHOWN_MAX = 48;

/** A long file name keeps its start and its end, extension included, around an ellipsis. */
export function shortFileName(name: string): string {
  if (name.length <= NAME_SHOWN_MAX) return name;
  const tail = Math.floor(NAME_SHOWN_MAX / 2);
  return `${name.slice(0, NAME_SHOWN_MAX - tail - 1)}…${name.slice(-tail)}`;
}

export async function importDroppedFile(store: Store, file: File): Promise<void> {
  const kind = importKindOf(file.name);
  if (kind === "swarm") return importSwarmFile(store, file);
  if (kind === "config") return importConfigFile(store, file);
  toast(t("drop.bad", { name: shortFileName(file.name) }), { tone: "bad", icon: "warn" });
}
