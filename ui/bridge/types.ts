export type WindowAction = "minimize" | "toggleMaximize" | "close" | "startDragging";

// What the host's bridge offers the page.
export interface HostBridge {
  readonly platform: "linux" | "windows";
  /** Resolves with the command's JSON result or rejects with its error text, unchanged. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Subscribes to a host event; returns the function that unsubscribes. */
  listen(event: string, handler: (payload: unknown) => void): () => void;
  win(action: WindowAction): void;
}
