// The part of the page's local storage the code uses, so that tests can stand in for it.
export type KeyValueStorage = Pick<Storage, "getItem" | "setItem">;
