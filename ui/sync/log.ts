export const LOG_LIMIT = 400;

/** "HH:MM:SS.mmm" in UTC. */
export function logTime(at: number): string {
  return new Date(at).toISOString().slice(11, 23);
}

/** The engine's short memory of what it did, newest last; the oldest lines give way. */
export interface SyncLog {
  add(text: string): void;
  lines(): readonly string[];
}

export function createLog(now: () => number): SyncLog {
  const lines: string[] = [];
  return {
    add(text) {
      lines.push(logTime(now()) + "  " + text);
      if (lines.length > LOG_LIMIT) lines.splice(0, lines.length - LOG_LIMIT);
    },
    lines: () => lines,
  };
}
