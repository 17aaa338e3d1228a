import { errorText } from "../shared/error-text";
import type { Session } from "./session";

/** Keeps the mouse's active profile on the configuration's, sending it only when it changed. */
export interface ActiveProfile {
  /** Sends the active profile, through the device queue, unless the mouse already has it. */
  push(): void;
  /** The mouse has made this profile index active already. */
  markSent(index: number): void;
}

export function createActiveProfile(session: Session): ActiveProfile {
  let lastSent: number | null = null;

  async function send(index: number): Promise<void> {
    // A later choice, already sent or still to send, makes this one moot.
    if (lastSent !== index) return;
    try {
      await session.access.setActiveProfile(index);
    } catch (error) {
      // Not sent after all: the next change tries again.
      if (lastSent === index) lastSent = null;
      session.log.add("ERREUR profil actif : " + errorText(error));
    }
  }

  return {
    push() {
      const index = session.activeIndex();
      if (index === lastSent || session.state.phase === "offline") return;
      lastSent = index;
      void session.queue.run(() => send(index));
    },
    markSent(index) {
      lastSent = index;
    },
  };
}
