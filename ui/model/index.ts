// The user's configuration, the store every change goes through, and its compilation
// into the records the mouse holds.
export * from "./apply-import";
export * from "./apps";
export * from "./compile-binding";
export * from "./compile-macro";
export * from "./compile-profile";
export * from "./config-limits";
export * from "./decode";
export * from "./defaults";
export * from "./derived";
export * from "./ids";
export * from "./import-device";
export * from "./normalize";
export type { MacroChange, MutateOptions, StoreOperations } from "./operations";
export * from "./slot-rules";
export * from "./slots";
export * from "./store";
export * from "./types";
export * from "./ui-state";
export type { UndoToken } from "./undo-history";
export * from "./uses";
