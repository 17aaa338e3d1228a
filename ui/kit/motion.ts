// The system's reduced-motion wish: CSS switches the animations off, and the few waits
// that follow an animation (a toast's fade) drop to nothing.

export function reducedMotion(): boolean {
  return globalThis.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
}

/** How long an animation of `ms` really lasts. */
export const motionMs = (ms: number): number => (reducedMotion() ? 0 : ms);
