// Injected by the host into the main frame only, in a script world of its own where
// alone the channel to the host exists: no other frame, and no script of the page,
// can post to the host directly. It passes on what the page's glue asks through
// events on the main frame's window, which other frames cannot reach.
import { errorText } from "../shared/error-text";
import { REPLY, REQUEST, type Reply, type Request } from "./relay-events";

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  }
}

const channel = window.webkit?.messageHandlers?.quillspark;

function parse(detail: unknown): Request | null {
  if (typeof detail !== "string") return null;
  try {
    const request = JSON.parse(detail) as Partial<Request>;
    return typeof request.id === "number" ? (request as Request) : null;
  } catch {
    return null;
  }
}

if (channel) {
  const answer = (reply: Reply) => window.dispatchEvent(new CustomEvent(REPLY, { detail: JSON.stringify(reply) }));

  window.addEventListener(REQUEST, (event) => {
    const request = parse(event instanceof CustomEvent ? event.detail : null);
    if (!request) return;
    event.preventDefault();
    channel.postMessage(request.message).then(
      (value) => answer({ id: request.id, value: value ?? null }),
      (error: unknown) => answer({ id: request.id, error: errorText(error) }),
    );
  });
}
