// Which rows of a long step list are drawn: those the sheet shows, and a few around them.

/** Row height plus the gap below it, in px. */
export const STEP_PITCH = 36;
export const OVERSCAN_ROWS = 6;
/** Rows drawn before the sheet has ever been laid out. */
export const FIRST_ROWS = 40;

/** The rows [first, end) to draw. */
export interface StepWindow {
  first: number;
  end: number;
}

/** `view`: the part of the list in sight, in the list's own coordinates; null when not known yet. */
export function stepWindow(count: number, view: { top: number; height: number } | null): StepWindow {
  if (!view) return { first: 0, end: Math.min(count, FIRST_ROWS) };
  const first = Math.min(count, Math.max(0, Math.floor(view.top / STEP_PITCH) - OVERSCAN_ROWS));
  const end = Math.min(count, Math.max(first, Math.ceil((view.top + view.height) / STEP_PITCH) + OVERSCAN_ROWS));
  return { first, end };
}

export const sameWindow = (a: StepWindow, b: StepWindow): boolean => a.first === b.first && a.end === b.end;
