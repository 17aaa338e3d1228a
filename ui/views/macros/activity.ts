// What the workspace runs beside the store, kept across renders and lost at restart: the
// recording, the test playback, the wait for an added key and the "Record the delays"
// switch. Each belongs to one macro and ends as the workspace says.
import { formatNumber, t } from "../../i18n";
import { toast } from "../../kit";
import { withStepIds, type Store } from "../../model";
import { waitForKey } from "./key-wait";
import { listenForRecording } from "./recorder";
import { RecordingSession, type RecordedInput } from "./recording";
import { appendSteps, keyTap } from "./step-edits";
import { liveLine } from "./summary";
import { playMacro, type Player, type PlayResult } from "./test-player";

/** The recording zone's live line, updated at each input without a render. */
export const LIVE_LINE_ID = "mac-rec-live";
const PLAYING = "playing";

interface Recording {
  macroId: string;
  session: RecordingSession;
  /** The store's revision after the last append; another change since starts a new undo step. */
  revision: number;
  remove(): void;
}

interface Playing {
  macroId: string;
  player: Player | null;
  /** The id of the step being played. */
  current: string | null;
}

interface KeyWait {
  macroId: string;
  remove(): void;
  dismiss(): void;
}

export class MacroActivity {
  recordDelays = true;
  /** The delay being dragged or typed, until the gesture ends. */
  delayDraft: { stepId: string; ms: number } | null = null;
  private recording: Recording | null = null;
  private playing: Playing | null = null;
  private keyWait: KeyWait | null = null;
  private frame = 0;

  constructor(readonly store: Store) {}

  recordingId = (): string | null => this.recording?.macroId ?? null;
  playingId = (): string | null => this.playing?.macroId ?? null;
  playingStep = (): string | null => this.playing?.current ?? null;

  /** Stops the recording, the test playback and the wait for a key. */
  stop(): void {
    this.stopRecording();
    this.stopTest();
    this.cancelKeyWait();
  }

  startRecording(macroId: string): void {
    this.stop();
    this.recording = {
      macroId,
      session: new RecordingSession(performance.now()),
      // The first recorded input takes the undo point: a recording of nothing leaves none.
      revision: -1,
      remove: listenForRecording(window, (input, at) => this.recorded(input, at)),
    };
    this.store.refresh();
  }

  stopRecording(): void {
    const recording = this.recording;
    if (!recording) return;
    recording.remove();
    this.recording = null;
    this.store.refresh();
  }

  private recorded(input: RecordedInput, at: number): void {
    const recording = this.recording!;
    const { store } = this;
    const macro = store.macro(recording.macroId);
    if (!macro) {
      this.stopRecording();
      return;
    }
    const taken = recording.session.take(input, {
      now: at,
      macroHasSteps: macro.steps.length > 0,
      recordDelays: this.recordDelays,
    });
    if (taken === "end") {
      this.stopRecording();
      return;
    }
    if (taken.length === 0) return;
    store.updateMacro(recording.macroId, (m) => void m.steps.push(...withStepIds(taken)), {
      checkpoint: store.revision !== recording.revision,
      quiet: true,
    });
    recording.revision = store.revision;
    const live = document.getElementById(LIVE_LINE_ID);
    if (live) live.textContent = liveLine(store.macro(recording.macroId)!);
    // The steps and the timeline follow once per frame, however fast the inputs come.
    this.frame ||= requestAnimationFrame(() => {
      this.frame = 0;
      store.refresh();
    });
  }

  startTest(macroId: string): void {
    this.stop();
    const macro = this.store.macro(macroId);
    if (!macro || macro.steps.length === 0) return;
    const ids = macro.steps.map((step) => step.id);
    const playing: Playing = { macroId, player: null, current: null };
    this.playing = playing;
    // The render this asks for comes at the next frame, never between the click and the schedule's start.
    this.store.refresh();
    playing.player = playMacro(structuredClone(macro), {
      step: (index) => this.highlight(playing, ids[index]!),
      end: (result) => this.tested(playing, result),
    });
  }

  stopTest(): void {
    this.playing?.player?.stop();
  }

  private highlight(playing: Playing, stepId: string): void {
    for (const row of document.querySelectorAll(`.mac-step.${PLAYING}`)) row.classList.remove(PLAYING);
    playing.current = stepId;
    document.querySelector(`.mac-step[data-step="${stepId}"]`)?.classList.add(PLAYING);
  }

  private tested(playing: Playing, result: PlayResult): void {
    if (this.playing !== playing) return;
    this.playing = null;
    this.store.refresh();
    if (result.periodMs !== null) {
      toast(t("mac.tested", { n: result.loops, ms: formatNumber(result.periodMs, 2) }), { icon: "clock" });
    }
  }

  /** Waits for a key and appends its press, 10 ms and its release as one change. */
  waitForKey(macroId: string): void {
    this.cancelKeyWait();
    const shown = toast(t("mac.pressKey"), { icon: "kbd" });
    const wait: KeyWait = {
      macroId,
      dismiss: () => shown.dismiss(),
      remove: waitForKey(window, (outcome) => {
        this.keyWait = null;
        shown.dismiss();
        if (outcome === "cancel" || !this.store.macro(macroId)) return;
        this.store.updateMacro(macroId, (m) => void (m.steps = appendSteps(m.steps, keyTap(outcome.code))));
      }),
    };
    this.keyWait = wait;
  }

  private cancelKeyWait(): void {
    const wait = this.keyWait;
    if (!wait) return;
    this.keyWait = null;
    wait.remove();
    wait.dismiss();
  }
}
