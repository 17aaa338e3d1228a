// At most one render per animation frame: changes asked for in between are drawn together.

export interface FrameLoop {
  /** Asks for a render at the next frame; asking again before it adds nothing. */
  schedule(): void;
  /** Renders now; a frame already asked for then renders nothing. */
  flush(): void;
}

export function frameLoop(
  render: () => void,
  nextFrame: (run: () => void) => void = (run) => requestAnimationFrame(() => run()),
): FrameLoop {
  let due = false;
  const run = (): void => {
    if (!due) return;
    due = false;
    render();
  };
  return {
    schedule() {
      if (due) return;
      due = true;
      nextFrame(run);
    },
    flush() {
      due = false;
      render();
    },
  };
}
