import type { macros as english } from "../en/macros";
import type { SameKeys } from "../same-keys";

export const macros: SameKeys<typeof english> = {
  "mac.recording": "Enregistrement : tapez vos touches / cliquez dans cette zone. Échap ou Arrêter pour finir.",
  "mac.unbalanced": "{n} entrée(s) appuyée(s) jamais relâchée(s) : le moteur les relâche à la fin, mais la macro est sans doute incomplète.",
  "mac.timing.d": "Les délais sont en millisecondes entières : jusqu'à 127 ms exacts sur un octet, au-delà en unités de 20 / 50 / 100 ms avec report du reste, donc le total reste exact. La pause de boucle est conservée (Swarm la perdait).",
  "mac.deleted": "Macro « {name} » supprimée",
  "mac.deleteUsed": "Utilisée par {n} bouton(s) : ils passent en Désactivé.",
  "mac.tested": "Test : {n} cycles · période mesurée {ms} ms",
  "run.engine.d": "À venir : pour ce que le firmware ne sait pas faire (molette, boutons 4/5, lancer un programme). L'app doit tourner.",
  "run.device.d": "Écrite dans la souris : marche sans l'app. Quillspark corrige les bugs de Swarm (paquets non acquittés, pause finale perdue).",
  "fw.wheelStep": "{n} étape(s) molette : le firmware ne sait pas les jouer (ignorées).",
  "fw.mouse45": "{n} étape(s) bouton 4/5 : codes 0xF3 / 0xF4 pas encore confirmés sur la souris.",
  "fw.unknownKey": "{n} touche(s) sans code HID : ignorées.",
  "fw.tooLong": "Trop longue pour un slot de la souris (960 octets) : NON écrite. Raccourcissez-la.",
  "fw.nameCut": "La souris garde un nom Latin-1 de 31 caractères : il sera raccourci / simplifié.",
  "fw.modeUnconfirmed": "Les modes firmware « maintenu » / « bascule » (1 / 2) sont déduits, à confirmer sur la souris.",
  "fw.tailUnconfirmed": "La pause de boucle est conservée par le correctif Quillspark (Swarm la jette). Opcode de fin de flux à confirmer sur la souris.",
  "fw.empty": "Aucun événement jouable.",
  "imp.done": "{n} macros importées ({g} groupes)",
  "imp.skipped": "{n} déjà présentes",
  "imp.bad": "Ce n'est pas un fichier macro_list.dat de Swarm",
};
