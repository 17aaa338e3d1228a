import type { tester as english } from "../en/tester";
import type { SameKeys } from "../same-keys";

export const tester: SameKeys<typeof english> = {
  "tz.note": "Mesure ce que Windows transmet à Quillspark (±1 ms). Une macro jouée par la souris est mesurée telle quelle : c'est comme ça qu'on vérifie l'auto-clic à 100 ms.",
};
