// Keeps the mouse in line with the configuration, and follows the automatic profile switch.
export * from "./auto-switch";
export * from "./auto-switch-wiring";
export * from "./battery";
export * from "./diagnostic";
export * from "./engine";
export { failureText } from "./failure-text";
export * from "./log";
export * from "./plan";
export * from "./records";
export * from "./types";
