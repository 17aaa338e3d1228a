/** The text of a failure: the host's rejections are already plain text, thrown Errors give their message. */
export function errorText(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}
