// The stack of open modal dialogs, bottom first; only the topmost one reacts.

export interface OpenModal {
  /** The backdrop layer holding the dialog (and any menu opened from inside it). */
  readonly layer: HTMLElement;
  readonly dialog: HTMLElement;
  close(): void;
}

export const modalStack: OpenModal[] = [];

export const topModal = (): OpenModal | undefined => modalStack[modalStack.length - 1];

/** Whether a modal dialog is open (the window's shortcuts stay quiet meanwhile). */
export const modalOpen = (): boolean => modalStack.length > 0;
