// Undo snapshots: the configuration as JSON text in pieces, a macro's steps in runs of
// STEPS_PER_PIECE. A piece equal to the one of the snapshot before takes that one's place,
// so a long macro edited over and over keeps one copy of what the edits left alone: the
// history holds a few kilobytes a change instead of the whole configuration, and the
// garbage collector has little to move.
import type { Config } from "./types";

export const STEPS_PER_PIECE = 32;

interface MacroPieces {
  readonly id: string;
  /** The macro without its steps. */
  readonly head: string;
  readonly steps: readonly string[];
}

export interface Snapshot {
  /** The configuration without its macros. */
  readonly rest: string;
  readonly macros: readonly MacroPieces[];
}

/** `text`, or the equal piece `before` when there is one: the copy just made is left to die young. */
const kept = (text: string, before: string | undefined): string => (text === before ? before : text);

export function takeSnapshot(cfg: Config, previous: Snapshot | null): Snapshot {
  const { macros, ...rest } = cfg;
  const earlier = new Map(previous?.macros.map((m) => [m.id, m]));
  return {
    rest: kept(JSON.stringify(rest), previous?.rest),
    macros: macros.map(({ steps, ...head }) => {
      const before = earlier.get(head.id);
      const pieces: string[] = [];
      for (let at = 0; at < steps.length; at += STEPS_PER_PIECE) {
        pieces.push(kept(JSON.stringify(steps.slice(at, at + STEPS_PER_PIECE)), before?.steps[pieces.length]));
      }
      return { id: head.id, head: kept(JSON.stringify(head), before?.head), steps: pieces };
    }),
  };
}

/** The configuration a snapshot holds, as parsed JSON: still to be normalised. */
export function restoreSnapshot(snapshot: Snapshot): unknown {
  return {
    ...JSON.parse(snapshot.rest),
    macros: snapshot.macros.map((m) => ({ ...JSON.parse(m.head), steps: m.steps.flatMap((piece) => JSON.parse(piece) as unknown[]) })),
  };
}
