// The Playback card: mode, Times and Gap sliders, and the Cycle, Rate and Total figures.
import { t } from "../../i18n";
import { card, h, segmented, sliderRow } from "../../kit";
import type { Macro, MacroMode, Playback, Store } from "../../model";
import { playbackFigures } from "./summary";

const MODES: readonly MacroMode[] = ["once", "repeat", "hold", "toggle"];
const COUNT_RANGE = { min: 1, max: 100 };
const GAP_RANGE = { min: 0, max: 2000 };

/** The three figures, and the way to show those of a playback being dragged. */
function figuresRow(macro: Macro): { el: HTMLElement; show(playback: Playback): void } {
  const value = () => h("span", { class: "mac-fig-value" });
  const values = { cycle: value(), rate: value(), total: value() };
  const show = (playback: Playback) => {
    const figures = playbackFigures({ ...macro, playback });
    for (const name of ["cycle", "rate", "total"] as const) values[name].textContent = figures[name];
  };
  show(macro.playback);
  const figure = (label: string, el: HTMLElement) => h("div", { class: "mac-fig" }, h("span", { class: "mac-fig-label" }, label), el);
  return {
    el: h(
      "div",
      { class: "mac-figs" },
      figure(t("mac.cycle"), values.cycle),
      figure(t("mac.rate"), values.rate),
      figure(t("mac.total"), values.total),
    ),
    show,
  };
}

export function playbackCard(store: Store, macro: Macro): HTMLElement {
  const { playback } = macro;
  const figures = figuresRow(macro);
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
      keep: "mac-" + field,
      onInput: (value) => figures.show({ ...playback, [field]: value }),
      onChange: (value) => setPlayback({ [field]: value }),
    });
  const mode = MODES.includes(playback.mode) ? playback.mode : null;
  return card({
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
        keep: "mac-mode",
      }),
      mode && h("p", { class: "mac-desc" }, t(`mode.${mode}.d`)),
      playback.mode === "repeat" && slider("count", t("mac.count"), "×", COUNT_RANGE),
      playback.mode !== "once" && slider("gapMs", t("mac.gap"), "ms", GAP_RANGE),
      figures.el,
    ],
  });
}
