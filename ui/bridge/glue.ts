// Injected by the host before the UI's own script runs: the only way from the page to
// the host's commands and events. Absent when the UI is opened without a host.
import { errorText } from "../shared/error-text";
import { notifyAll } from "../shared/listeners";
import type { HostBridge, WindowAction } from "./types";

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  }
}

const channel = window.webkit?.messageHandlers?.quillspark;

if (channel) {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();

  const bridge: HostBridge = {
    platform: "linux",
    invoke: (cmd, args = {}) =>
      channel.postMessage({ cmd, args }).catch((e: unknown) => Promise.reject(errorText(e))),
    listen(event, handler) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      const own = (payload: unknown) => handler(payload);
      set.add(own);
      return () => void set.delete(own);
    },
    win: (action: WindowAction) => void channel.postMessage({ win: action }).catch(() => {}),
  };

  const emit = (name: string, payload: unknown) => notifyAll(listeners.get(name) ?? [], payload);

  Object.defineProperty(window, "__quillsparkHost", { value: Object.freeze(bridge) });
  Object.defineProperty(window, "__quillsparkEmit", { value: emit });
}
