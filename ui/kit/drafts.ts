// Text typed into a field and not yet applied. It lives in the UI state (the shell hands
// the kit where), so it outlasts every render and every switch until it is applied or
// abandoned.

export interface DraftBook {
  read(name: string): string | undefined;
  /** Null forgets the draft. */
  write(name: string, text: string | null): void;
}

const unkept = new Map<string, string>();
let book: DraftBook = {
  read: (name) => unkept.get(name),
  write: (name, text) => (text === null ? unkept.delete(name) : unkept.set(name, text)),
};

export function keepDraftsIn(next: DraftBook): void {
  book = next;
}

export const draftOf = (name: string): string | undefined => book.read(name);
export const setDraft = (name: string, text: string | null): void => book.write(name, text);
