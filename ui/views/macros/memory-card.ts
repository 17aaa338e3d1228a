// The Mouse memory card: what the macro takes of a macro slot, what the compiler says
// of it, and the event stream written.
import { toHex } from "../../formats";
import { formatNumber, t } from "../../i18n";
import { button, card, h, notice, toast, type NoticeTone , type El } from "../../kit";
import { compileMacro, MAX_STREAM_BYTES, type IssueLevel, type Macro } from "../../model";

const TONES: Record<IssueLevel, NoticeTone> = { bad: "danger", warn: "warn", info: "info" };

/** Copies the text, then says so; without a clipboard nothing happens. */
async function copyHex(hex: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(hex);
  } catch {
    return;
  }
  toast(t("mac.copied"), { icon: "copy" });
}

// Twelve bytes fit the narrowest inspector on one line.
const BYTES_PER_LINE = 12;

/** The stream in lines of its own: an edit redraws only the lines whose bytes changed. */
function hexLines(stream: readonly number[]): El[] {
  const lines: El[] = [];
  for (let at = 0; at < stream.length; at += BYTES_PER_LINE) {
    lines.push(h("div", { key: at }, toHex(stream.slice(at, at + BYTES_PER_LINE))));
  }
  return lines;
}

export function memoryCard(macro: Macro): El {
  const { stream, issues } = compileMacro(macro);
  const bytes = stream.length;
  const tone = issues.some((i) => i.level === "bad") ? "bad" : issues.some((i) => i.level === "warn") ? "warn" : null;
  const filled = Math.min(100, Math.round((bytes / MAX_STREAM_BYTES) * 100));
  return card({
    id: "mac-memory",
    title: t("mac.memory"),
    summary: h("span", { class: ["mac-mem-sum", tone && "tone-" + tone] }, `${formatNumber(bytes)} / ${formatNumber(MAX_STREAM_BYTES)}`),
    body: [
      h(
        "div",
        { class: "mac-meter-row" },
        h(
          "div",
          {
            class: ["mac-meter", bytes > MAX_STREAM_BYTES && "over"],
            role: "meter",
            "aria-label": t("mac.memory"),
            "aria-valuemin": 0,
            "aria-valuemax": MAX_STREAM_BYTES,
            "aria-valuenow": bytes,
          },
          h("div", { class: "mac-meter-fill", style: { width: `${filled}%` } }),
        ),
        h("span", { class: "mac-meter-text" }, t("mac.bytes", { n: formatNumber(bytes), max: formatNumber(MAX_STREAM_BYTES) })),
      ),
      issues.length > 0 &&
        h(
          "div",
          { class: "mac-issues" },
          issues.map((issue) => notice({ tone: TONES[issue.level], text: t(issue.key, issue.n === undefined ? undefined : { n: issue.n }) })),
        ),
      h("div", { class: "mac-hex-label" }, t("mac.hex")),
      h("div", { class: "mac-hex mono" }, bytes === 0 ? "—" : hexLines(stream)),
      button({
        label: t("mac.copyHex"),
        icon: "copy",
        size: "xs",
        disabled: bytes === 0,
        control: "mac-copy-hex",
        onClick: () => void copyHex(toHex(stream)),
      }),
    ],
  });
}
