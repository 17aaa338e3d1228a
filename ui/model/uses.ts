import { BUTTONS, type Action, type ButtonId, type Layer } from "../formats";
import type { Config } from "./types";

export interface MacroUse {
  profileId: string;
  button: ButtonId;
  layer: Layer;
}

export const LAYERS: readonly Layer[] = ["primary", "shift"];

export function playsMacro(action: Action, macroId: string): boolean {
  return action.kind === "macro" && action.macroId === macroId;
}

/** Every profile, button and layer whose action plays the macro. */
export function macroUses(cfg: Config, macroId: string): MacroUse[] {
  return cfg.profiles.flatMap((p) =>
    BUTTONS.flatMap(({ id: button }) =>
      LAYERS.filter((layer) => playsMacro(p.bindings[button][layer], macroId)).map((layer) => ({ profileId: p.id, button, layer })),
    ),
  );
}

export function macroInUse(cfg: Config, macroId: string): boolean {
  return macroUses(cfg, macroId).length > 0;
}
