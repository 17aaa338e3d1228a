// Injected by the host before the UI's own script runs: the only way from the page to
// the host's commands and events. Absent when the UI is opened without a host. The
// channel itself is the relay's (relay.ts), reached through events on this window.
import { notifyAll } from "../shared/listeners";
import { REPLY, REQUEST, type Reply } from "./relay-events";
import { sideButtonSink } from "./side-buttons";
import type { HostBridge, WindowAction } from "./types";

const listeners = new Map<string, Set<(payload: unknown) => void>>();
const pending = new Map<number, { resolve(value: unknown): void; reject(error: string): void }>();
let lastId = 0;

window.addEventListener(REPLY, (event) => {
  const detail = event instanceof CustomEvent ? event.detail : null;
  if (typeof detail !== "string") return;
  const reply = JSON.parse(detail) as Reply;
  const waiting = pending.get(reply.id);
  if (!waiting) return;
  pending.delete(reply.id);
  if ("error" in reply) waiting.reject(reply.error);
  else waiting.resolve(reply.value);
});

function post(message: unknown): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const id = ++lastId;
    pending.set(id, { resolve, reject });
    const request = new CustomEvent(REQUEST, { cancelable: true, detail: JSON.stringify({ id, message }) });
    if (window.dispatchEvent(request)) {
      pending.delete(id);
      reject("the host is not reachable");
    }
  });
}

const bridge: HostBridge = {
  platform: "linux",
  invoke: (cmd, args = {}) => post({ cmd, args }),
  listen(event, handler) {
    let set = listeners.get(event);
    if (!set) listeners.set(event, (set = new Set()));
    const own = (payload: unknown) => handler(payload);
    set.add(own);
    return () => void set.delete(own);
  },
  win: (action: WindowAction) => void post({ win: action }).catch(() => {}),
};

const emit = (name: string, payload: unknown) => notifyAll(listeners.get(name) ?? [], payload);

Object.defineProperty(window, "__quillsparkHost", { value: Object.freeze(bridge) });
Object.defineProperty(window, "__quillsparkEmit", { value: emit });
Object.defineProperty(window, "__quillsparkSideButton", { value: sideButtonSink(window) });
