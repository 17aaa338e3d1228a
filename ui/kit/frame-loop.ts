// At most one render per animation frame: changes asked for in between are drawn together.
// The first change of a frame is drawn as soon as the task that made it is over, so what
// the user did shows without waiting for a frame; later ones in that frame wait for the next.

export interface FrameLoop {
  /** Asks for a render; asking again before it comes adds nothing. */
  schedule(): void;
  /** Renders now; a render already asked for then renders nothing. */
  flush(): void;
}

export interface FrameTiming {
  /** Runs `run` once the current task is over. */
  soon(run: () => void): void;
  nextFrame(run: () => void): void;
}

/** A task of its own, without the delay a timer may add. */
function afterThisTask(run: () => void): void {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    run();
  };
  channel.port2.postMessage(null);
}

const pageTiming: FrameTiming = {
  soon: afterThisTask,
  nextFrame: (run) => requestAnimationFrame(() => run()),
};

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
