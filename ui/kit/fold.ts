// Search folding: accents and case do not matter when filtering lists.

/** Canonical decomposition without the combining marks U+0300–U+036F, lower-cased. */
export const foldText = (text: string): string =>
  text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();

/** Whether `text` contains `query` once both are folded. */
export const foldMatch = (text: string, query: string): boolean => foldText(text).includes(foldText(query));
