// A number field done with by Enter or Escape hands the focus back to its row, else to the
// stage, so that the keys (Ctrl+Z first) are the window's again.

export function leaveField(input: HTMLElement): void {
  const home = input.parentElement?.closest<HTMLElement>("[tabindex]") ?? input.ownerDocument.getElementById("stage");
  if (home) {
    if (home.tabIndex < 0 && !home.hasAttribute("tabindex")) home.tabIndex = -1;
    home.focus({ preventScroll: true });
  }
  if (input.ownerDocument.activeElement === input) input.blur();
}
