// Texts that name the operating system, worded for the system the host actually runs on.
// The dictionaries hold the Windows wording; other platforms replace only these keys.
import type { HostBridge } from "../bridge/types";
import type { TextKey } from "./dictionaries";

export type Platform = HostBridge["platform"];

type Wording = Partial<Record<TextKey, string>>;

export const platformWording: Partial<Record<Platform, { en: Wording; fr: Wording }>> = {
  linux: {
    en: {
      "opt.autostart": "Start with the session",
      "launch.placeholder": "/usr/bin/app",
      "upd.uac": "You run v{cur}. Your system asks for your password, then Quillspark restarts by itself.",
      "tz.note":
        "This measures what the system delivers to Quillspark (±1 ms). A macro running in the mouse is measured as is: this is how the 100 ms auto-click is verified.",
    },
    fr: {
      "opt.autostart": "Lancer avec la session",
      "launch.placeholder": "/usr/bin/app",
      "upd.uac": "Vous avez la v{cur}. Le système demande votre mot de passe, puis Quillspark redémarre tout seul.",
      "tz.note":
        "Mesure ce que le système transmet à Quillspark (±1 ms). Une macro jouée par la souris est mesurée telle quelle : c'est comme ça qu'on vérifie l'auto-clic à 100 ms.",
    },
  },
};
