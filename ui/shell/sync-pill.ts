// The status bar's sync pill: a dot and a text for the sync engine's phase.
import { t } from "../i18n";
import type { DotKind } from "../kit";
import { failureText, type SyncJob, type SyncState } from "../sync";

export const ERROR_CUT = 90;

export interface PillContent {
  dot: DotKind;
  text: string;
  /** The whole error text, when there is one. */
  title?: string;
}

/** What the current job does, e.g. "buttons P2"; empty without a job. */
export function jobText(job: SyncJob | null): string {
  if (!job) return "";
  const p = job.profile + 1;
  if (job.kind === "table") return t("sb.what.table", { p });
  if (job.kind === "macro") return t("sb.what.macro", { p, k: job.key ?? 0 });
  return t("sb.what.read", { p });
}

const percent = (done: number, total: number): number => (total === 0 ? 0 : Math.round((done / total) * 100));

export function syncPill(state: SyncState): PillContent {
  const what = jobText(state.job);
  const error = state.error ? failureText(state.error) : null;
  const title = error ?? undefined;
  switch (state.phase) {
    case "offline":
      if (state.looking) return { dot: "sync", text: t("sb.sync.looking"), title };
      return { dot: "lost", text: t("sb.sync.offline"), title };
    case "reading":
      return { dot: "sync", text: what ? `${t("sb.sync.reading")} ${what}` : t("sb.sync.reading"), title };
    case "idle":
      return { dot: "ok", text: t("sb.sync.idle"), title };
    case "pending":
      return { dot: "sync", text: t("sb.sync.pending"), title };
    case "writing": {
      const text = t("sb.sync.writing", { what, pct: percent(state.done, state.total) });
      return { dot: "sync", text: state.queue > 1 ? `${text} · ${t("sb.queue", { n: state.queue })}` : text, title };
    }
    case "blocked":
      return { dot: "warn", text: t("sb.sync.blocked"), title };
    case "error": {
      // Cut by characters, never inside a surrogate pair.
      const cut = error ? ` · ${[...error].slice(0, ERROR_CUT).join("")}` : "";
      return { dot: "lost", text: t("sb.sync.error") + cut, title };
    }
    case "readonly":
      return { dot: "idle", text: t("sb.sync.readonly", { n: state.queue }), title };
  }
}
