// At most one render per animation frame: changes asked for in between are drawn together.
// The first change of a frame is drawn as soon as the code that made it has run (with the
// input event that caused it), so what the user did shows at once; later ones in that
// frame wait for the next.

export interface FrameLoop {
  /** Asks for a render; asking again before it comes adds nothing. */
  schedule(): void;
  /** Renders now; a render already asked for then renders nothing. */
  flush(): void;
}

export interface FrameTiming {
  /** Runs `run` once the code running now is done. */
  soon(run: () => void): void;
  nextFrame(run: () => void): void;
}

const FRAME_MS = 16;

/** The next frame, or a frame's time when the page draws none (hidden, or headless and idle). */
export function nextFrame(run: () => void): void {
  let ran = false;
  const once = (): void => {
    if (ran) return;
    ran = true;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    run();
  };
  const frame = requestAnimationFrame(once);
  const timer = setTimeout(once, FRAME_MS);
}

const pageTiming: FrameTiming = { soon: (run) => queueMicrotask(run), nextFrame };

export function frameLoop(render: () => void, timing: FrameTiming = pageTiming): FrameLoop {
  let due = false;
  let drawnThisFrame = false;
  const draw = (): void => {
    due = false;
    render();
    if (drawnThisFrame) return;
    drawnThisFrame = true;
    timing.nextFrame(() => (drawnThisFrame = false));
  };
  const run = (): void => {
    if (due) draw();
  };
  return {
    schedule() {
      if (due) return;
      due = true;
      if (drawnThisFrame) timing.nextFrame(run);
      else timing.soon(run);
    },
    flush: draw,
  };
}
