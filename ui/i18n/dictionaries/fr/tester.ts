import type { tester as english } from "../en/tester";
import type { SameKeys } from "../same-keys";

export const tester: SameKeys<typeof english> = {
  "tz.title": "Zone de test des macros",
  "tz.start": "Lancer le test",
  "tz.stop": "Arrêter",
  "tz.reset": "Effacer",
  "tz.copy": "Copier le journal",
  "tz.idleD": "Lancez le test, placez le curseur ici et appuyez sur le bouton de la macro sur la souris (Easy-Shift + bouton). Chaque clic, touche et cran de molette reçu par le PC est chronométré.",
  "tz.live": "À l'écoute",
  "tz.liveD": "Gardez le curseur sur cette zone et déclenchez la macro. Échap ou Arrêter pour finir.",
  "tz.intervals": "Intervalles entre les appuis",
  "tz.last60": "60 derniers",
  "tz.log": "Événements reçus (ms)",
  "tz.compare": "Comparer avec",
  "tz.noCompare": "Rien",
  "tz.measures": "Mesures",
  "tz.main": "Entrée principale",
  "tz.period": "Période",
  "tz.events": "Événements",
  "tz.jitter": "Gigue (σ)",
  "tz.minmax": "Min – max",
  "tz.hold": "Durée d'appui",
  "tz.expected": "Attendu pour « {name} » : {ms} ms",
  "tz.pickHint": "Choisissez une macro à gauche pour comparer la période mesurée avec ce qu'elle devrait faire.",
  "tz.inputs": "Entrées reçues",
  // Mouse buttons past the fifth, numbered on from "mac.mb.forward".
  "tz.button": "Bouton {n}",
  "tz.note": "Mesure ce que Windows transmet à Quillspark (±1 ms). Une macro jouée par la souris est mesurée telle quelle : c'est comme ça qu'on vérifie l'auto-clic à 100 ms.",
};
