// The two events between the page's glue and the relay, each carrying JSON text: the
// relay lives in a script world of its own, which shares the page's DOM but none of
// its objects.

/** Page to relay: {id, message}. The relay cancels the event to say it took it. */
export const REQUEST = "quillspark-request";
/** Relay to page: {id, value} or {id, error}. */
export const REPLY = "quillspark-reply";

export interface Request {
  id: number;
  message: unknown;
}

export type Reply = { id: number; value: unknown } | { id: number; error: string };
