// Document-unique ids for the elements a control ties together (aria-controls, labels).
let next = 0;

export const uid = (prefix: string): string => `${prefix}-${++next}`;
