/** A translation of an area: exactly the keys of its English original. */
export type SameKeys<T> = { readonly [K in keyof T]: string };
