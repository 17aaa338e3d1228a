// The user's configuration, the store every change goes through, and its compilation
// into the records the mouse holds.
export * from "./apps";
export * from "./defaults";
export * from "./derived";
export * from "./device-import";
export * from "./ids";
export * from "./normalize";
export * from "./store";
export * from "./types";
export * from "./ui-state";
export * from "./uses";
