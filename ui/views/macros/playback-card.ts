// The Playback card: mode, Times and Gap sliders, and the Cycle, Rate and Total figures.
import { t } from "../../i18n";
import { card, h, segmented, sliderRow , type El } from "../../kit";
import type { Macro, MacroMode, Playback, Store } from "../../model";
import { figuresOf, playbackFigures } from "./summary";

const MODES: readonly MacroMode[] = ["once", "repeat", "hold", "toggle"];
const COUNT_RANGE = { min: 1, max: 100 };
const GAP_RANGE = { min: 0, max: 2000 };

const FIGURES = ["cycle", "rate", "total"] as const;

/** The three figures; a slider being dragged shows its figures in them as it goes (`figures.show`). */
function figuresRow(store: Store, macro: Macro): El {
  const shown = playbackFigures(macro, figuresOf(store, macro));
  const figure = (name: (typeof FIGURES)[number], label: string) =>
    h("div", { class: "mac-fig" }, h("span", { class: "mac-fig-label" }, label), h("span", { class: "mac-fig-value", "data-fig": name }, shown[name]));
  return h("div", { class: "mac-figs" }, figure("cycle", t("mac.cycle")), figure("rate", t("mac.rate")), figure("total", t("mac.total")));
}

/** Shows the figures of a playback being dragged, in the card that holds `from`; the render at its end redraws them. */
function showFigures(from: Element, macro: Macro, playback: Playback): void {
  const figures = playbackFigures({ ...macro, playback });
  for (const name of FIGURES) {
    const el = from.closest(".card")?.querySelector(`[data-fig="${name}"]`);
    if (el) el.textContent = figures[name];
  }
}

export function playbackCard(store: Store, macro: Macro): El {
  const { playback } = macro;
  const setPlayback = (patch: Partial<Playback>) => {
    const next = { ...playback, ...patch };
    if (next.mode !== playback.mode || next.count !== playback.count || next.gapMs !== playback.gapMs) {
      store.updateMacro(macro.id, { playback: next });
    }
  };
  // A drag shows its figures as it goes; the macro takes the value it ends on, in one
  // change, so no save or redraw happens under the pointer.
  const slider = (field: "count" | "gapMs", label: string, unit: string, range: { min: number; max: number }) =>
    sliderRow({
      label,
      unit,
      ...range,
      value: playback[field],
      control: "mac-" + field,
      onInput: (value, from) => showFigures(from, macro, { ...playback, [field]: value }),
      onChange: (value) => setPlayback({ [field]: value }),
    });
  const mode = MODES.includes(playback.mode) ? playback.mode : null;
  return card({
    id: "mac-playback",
    title: t("mac.play"),
    summary: mode ? t(`mode.${mode}`) : playback.mode,
    body: [
      segmented({
        items: MODES.map((m) => ({ value: m, label: t(`mode.${m}`) })),
        value: (mode ?? "") as MacroMode,
        onChange: (m) => setPlayback({ mode: m }),
        full: true,
        size: "xs",
        label: t("mac.mode"),
        control: "mac-mode",
      }),
      mode && h("p", { class: "mac-desc" }, t(`mode.${mode}.d`)),
      playback.mode === "repeat" && slider("count", t("mac.count"), "×", COUNT_RANGE),
      playback.mode !== "once" && slider("gapMs", t("mac.gap"), "ms", GAP_RANGE),
      figuresRow(store, macro),
    ],
  });
}
