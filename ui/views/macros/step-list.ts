// The step list: one row per step with its kind, what it is, the press/release chip or
// the delay field, and the tools that move, copy and delete it.
import type { MacroStep } from "../../formats";
import { lang, t } from "../../i18n";
import { draw, h, icon, iconButton, memo, scrubField, type IconName, type El } from "../../kit";
import type { Macro, Store } from "../../model";
import type { MacroActivity } from "./activity";
import { inputLabel } from "./input-label";
import { deleteStep, delayMs, duplicateStep, flipStep, MAX_DELAY_MS, moveStep, setDelay } from "./step-edits";
import { sameWindow, STEP_PITCH, stepWindow, type StepWindow } from "./step-window";

type StepEdit = (steps: readonly MacroStep[], index: number) => MacroStep[];

/** One undoable change of the step list, found by the step's id at the time of the click. */
function editStep(store: Store, macroId: string, stepId: string, edit: StepEdit): void {
  store.updateMacro(macroId, (m) => {
    const index = m.steps.findIndex((s) => s.id === stepId);
    if (index >= 0) m.steps = edit(m.steps, index);
  });
}

const KIND_ICONS: Record<MacroStep["t"], IconName> = { key: "kbd", mouse: "mouse", wheel: "wheel", delay: "clock" };

/**
 * A delay drag changes a draft only: the macro takes the final value in one change when
 * the gesture ends, so nothing is saved or redrawn under the pointer meanwhile.
 */
function delayField(store: Store, activity: MacroActivity, macroId: string, step: MacroStep & { t: "delay" }): El {
  const control = `mac-step:${step.id}:ms`;
  const draft = () => (activity.delayDraft?.stepId === step.id ? activity.delayDraft : null);
  return scrubField({
    label: t("mac.step.wait"),
    unit: "ms",
    title: t("mac.add.delay"),
    min: 0,
    max: MAX_DELAY_MS,
    step: 1,
    decimals: 0,
    control,
    get: () => draft()?.ms ?? step.ms,
    begin: () => void (activity.delayDraft = { stepId: step.id, ms: step.ms }),
    set: (value) => {
      const d = draft();
      if (d) d.ms = delayMs(value);
    },
    commit: () => {
      const d = draft();
      activity.delayDraft = null;
      if (d && d.ms !== step.ms) editStep(store, macroId, step.id, (steps, i) => setDelay(steps, i, d.ms));
    },
  });
}

function rowTools(store: Store, macro: Macro, step: MacroStep, index: number): El[] {
  const edit = (e: StepEdit) => () => editStep(store, macro.id, step.id, e);
  const tool = (name: string, glyph: IconName, label: string, run: () => void, disabled = false) =>
    iconButton({ icon: glyph, label, size: "xs", disabled, control: `mac-step:${step.id}:${name}`, onClick: run });
  return [
    tool("up", "up", t("mac.moveUp"), edit((s, i) => moveStep(s, i, -1)), index === 0),
    tool("down", "down", t("mac.moveDown"), edit((s, i) => moveStep(s, i, 1)), index === macro.steps.length - 1),
    tool("dup", "copy", t("mac.dup"), edit(duplicateStep)),
    tool("del", "trash", t("mac.del"), edit(deleteStep)),
  ];
}

// A row's tools show on hover or focus only, and four buttons a row are most of a long
// list's weight: a row gets them when the pointer or focus first comes to it. Focus
// coming to a row gives the previous row's too, so that Shift+Tab finds them.
type Light = (row: Element, withPrevious: boolean) => void;

/** Lights a row through the step list drawn last into its list, whichever render drew the row. */
const lightRow: Light = (row, withPrevious) => {
  const list = row.parentElement;
  if (list) owners.get(list)?.light(row, withPrevious);
};

function stepRow(store: Store, activity: MacroActivity, macro: Macro, step: MacroStep, index: number, lit: boolean): El {
  // A step without a control of its own would be out of reach of the keyboard without its tools.
  const flips = step.t === "key" || step.t === "mouse";
  return h(
    "div",
    {
      key: step.id,
      class: ["mac-step", "mac-step-" + step.t, activity.playingStep() === step.id && "playing"],
      role: "listitem",
      "aria-setsize": macro.steps.length,
      "aria-posinset": index + 1,
      "data-step": step.id,
      style: { top: `${index * STEP_PITCH}px` },
      on: lit
        ? undefined
        : {
            mouseenter: (e) => lightRow(e.currentTarget, false),
            focusin: (e) => lightRow(e.currentTarget, true),
          },
    },
    h("span", { class: "mac-step-n" }, index + 1),
    h("span", { class: "mac-step-kind" }, icon(KIND_ICONS[step.t] ?? "macro", 12)),
    step.t === "delay"
      ? delayField(store, activity, macro.id, step)
      : h("span", { class: "mac-step-text" }, inputLabel(step)),
    flips &&
      h(
        "button",
        {
          type: "button",
          class: ["chip", step.down ? "chip-accent" : "chip-quiet", "mac-flip"],
          title: t("mac.flip"),
          "data-control": `mac-step:${step.id}:flip`,
          on: { click: () => editStep(store, macro.id, step.id, flipStep) },
        },
        t(step.down ? "mac.step.down" : "mac.step.up"),
      ),
    h("span", { class: "mac-step-tools" }, (lit || (!flips && step.t !== "delay")) && rowTools(store, macro, step, index)),
  );
}

const stepOf = (el: Element | null | undefined) => el?.closest<HTMLElement>(".mac-step")?.dataset.step;

/** What a row shows of its step, field by field. */
function stepFacts(step: MacroStep): unknown[] {
  if (step.t === "delay") return [step.t, step.ms];
  if (step.t === "wheel") return [step.t, step.dir];
  return [step.t, step.t === "key" ? step.code : step.button, step.down];
}

/**
 * The rows of the window, and the focused row wherever it is, so that focus stays on it.
 * A row is drawn again only when what it shows changed: a step is edited in place, so its
 * content is compared, not its identity.
 */
function rows(store: Store, activity: MacroActivity, macro: Macro, window: StepWindow, lit: ReadonlySet<string | undefined>): El[] {
  const focused = stepOf(document.activeElement);
  const playing = activity.playingStep();
  const draft = activity.delayDraft;
  const count = macro.steps.length;
  return macro.steps.flatMap((step, index) => {
    if ((index < window.first || index >= window.end) && step.id !== focused) return [];
    const lighted = lit.has(step.id);
    const inputs = [...stepFacts(step), index, count, lighted, playing === step.id, draft?.stepId === step.id && draft.ms, lang(), macro.id, activity];
    return [memo(inputs, () => stepRow(store, activity, macro, step, index, lighted), step.id)];
  });
}

/** Rows that show their tools: under the pointer, focused, and the one before the focused one. */
function litRows(macro: Macro): Set<string | undefined> {
  const focused = stepOf(document.activeElement);
  const focusedAt = macro.steps.findIndex((step) => step.id === focused);
  return new Set([stepOf(document.querySelector(".mac-step:hover")), focused, macro.steps[focusedAt - 1]?.id]);
}

type Sight = { top: number; height: number };

/** The part of the list the sheet shows, in the list's coordinates; null before the first layout. */
function inSight(list: HTMLElement | null): Sight | null {
  const sheet = list?.closest<HTMLElement>(".mac-sheet");
  if (!list || !sheet || sheet.clientHeight === 0) return null;
  return { top: sheet.scrollTop - list.offsetTop, height: sheet.clientHeight };
}

// What each list showed when last measured, and the step list drawn into it last. A render
// draws from the last measure: measuring then would lay the page out in the middle of the
// render, and again after it. The next frame measures once the page is laid out anyway.
const sights = new WeakMap<HTMLElement, Sight>();
const owners = new WeakMap<HTMLElement, { list: StepList; light: Light }>();

export interface StepList {
  el: El;
  /** Draws the rows that scrolling (or a render that moved the list) brought into sight. */
  follow(): void;
}

/**
 * A long macro draws only the rows in sight: the window comes from the sheet's scroll, and
 * moves with it. The rows are a region of their own, so scrolling and lighting a row's
 * tools redraw them alone.
 */
export function stepList(store: Store, activity: MacroActivity, macro: Macro): StepList {
  let list: HTMLElement | null = null;
  let window: StepWindow | null = null;
  let lit = new Set<string | undefined>();
  let frame = 0;
  const drawRows = (): void => {
    if (list) draw(list, rows(store, activity, macro, window!, lit));
  };
  const light: Light = (row, withPrevious) => {
    const before = lit.size;
    lit.add(stepOf(row));
    if (withPrevious) lit.add(stepOf(row.previousElementSibling));
    if (lit.size !== before) drawRows();
  };
  const measure = (el: HTMLElement): Sight | null => {
    const sight = inSight(el);
    if (sight) sights.set(el, sight);
    return sight;
  };
  const self: StepList = {
    el: h("div", {
      class: "mac-steps",
      role: "list",
      "aria-label": t("mac.steps"),
      style: { height: `${macro.steps.length * STEP_PITCH}px` },
      ref: (el) => {
        list = el;
        owners.set(el, { list: self, light });
        const known = sights.get(el);
        window = stepWindow(macro.steps.length, known ?? measure(el));
        lit = litRows(macro);
        drawRows();
        if (known) self.follow();
      },
    }),
    follow() {
      frame ||= requestAnimationFrame(() => {
        frame = 0;
        if (!list?.isConnected || window === null || owners.get(list)?.list !== self) return;
        const next = stepWindow(macro.steps.length, measure(list));
        if (sameWindow(next, window)) return;
        window = next;
        drawRows();
      });
    },
  };
  return self;
}
