// Records the mouse stores and the codes inside them.
export * from "./action";
export * from "./action-info";
export * from "./button-table";
export * from "./buttons";
export * from "./bytes";
export * from "./catalogue";
export * from "./combo";
export * from "./keys";
export * from "./latin1";
export * from "./macro-stream";
export * from "./macro-struct";
export * from "./mouse-codes";
export * from "./swarm-file";
