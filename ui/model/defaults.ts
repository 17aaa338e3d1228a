import { BUTTONS, comboSteps, doubleClickSteps, factoryAction, type StepBody } from "../formats";
import { t } from "../i18n";
import { newId, withStepIds } from "./ids";
import type { Bindings, Config, Macro, Playback, Profile } from "./types";

export const DEFAULT_GROUP = "Quillspark";
export const PROFILE_SLOTS = 5;
/** Far more macros than anyone builds; what an import may bring the library up to. */
export const MACRO_LIBRARY_MAX = 1000;

export function factoryBindings(): Bindings {
  return Object.fromEntries(
    BUTTONS.map((b) => [b.id, { primary: factoryAction(b.id, "primary"), shift: factoryAction(b.id, "shift") }]),
  ) as Bindings;
}

/** The name a profile gets from its position: "Profile 1"… in the current language. */
export function profileName(slot: number): string {
  return t("ctx.profile") + " " + slot;
}

export function factoryProfile(slot: number): Profile {
  return { id: newId("p"), name: profileName(slot), slot, bindings: factoryBindings(), apps: [] };
}

export type TemplateId = "autoclick" | "autoclickToggle" | "double" | "spam";
export const TEMPLATE_IDS: readonly TemplateId[] = ["autoclick", "autoclickToggle", "double", "spam"];

// A left click and a key tap are the first half of a double click and a bare shortcut.
const leftClick = (): StepBody[] => doubleClickSteps().slice(0, 3);

const TEMPLATES: Record<TemplateId, () => { steps: StepBody[]; playback: Playback }> = {
  autoclick: () => ({ steps: leftClick(), playback: { mode: "hold", count: 1, gapMs: 90 } }),
  autoclickToggle: () => ({ steps: leftClick(), playback: { mode: "toggle", count: 1, gapMs: 90 } }),
  double: () => ({ steps: doubleClickSteps(), playback: { mode: "once", count: 1, gapMs: 0 } }),
  spam: () => ({ steps: comboSteps({ code: "KeyE" }), playback: { mode: "hold", count: 1, gapMs: 40 } }),
};

/** A library macro made from a template, named in the current language. */
export function macroFromTemplate(template: TemplateId): Macro {
  const { steps, playback } = TEMPLATES[template]();
  return {
    id: newId("m"), name: t(`tpl.name.${template}`), group: DEFAULT_GROUP,
    steps: withStepIds(steps), playback, runOn: "device",
  };
}

export function newMacro(): Macro {
  return {
    id: newId("m"), name: t("mac.untitled"), group: DEFAULT_GROUP, steps: [],
    playback: { mode: "once", count: 1, gapMs: 0 }, runOn: "device",
  };
}

/** Five factory profiles; profile 1's Easy-Shift `left` plays the given macro when there is one. */
export function defaultProfiles(leftShiftMacroId: string | null): Profile[] {
  const profiles = Array.from({ length: PROFILE_SLOTS }, (_, i) => factoryProfile(i + 1));
  if (leftShiftMacroId !== null) profiles[0]!.bindings.left.shift = { kind: "macro", macroId: leftShiftMacroId };
  return profiles;
}

export function defaultConfig(): Config {
  const macro = macroFromTemplate("autoclick");
  const profiles = defaultProfiles(macro.id);
  return {
    schemaVersion: 1,
    activeProfileId: profiles[0]!.id,
    profiles,
    macros: [macro],
    autoSwitch: { enabled: true, defaultProfileId: profiles[0]!.id },
    importedFromDevice: false,
    deviceWrites: false,
    startWithWindows: true,
  };
}
