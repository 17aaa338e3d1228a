import type { shell as english } from "../en/shell";
import type { SameKeys } from "../same-keys";

export const shell: SameKeys<typeof english> = {
  "profile.renameTitle": "Renommer le profil",
  "profile.resetTitle": "Réinitialiser « {name} » ?",
  "profile.resetText": "Chaque bouton reprend sa fonction d'usine, sur les deux couches. Les macros sont conservées.",
  "profile.resetDone": "Profil réinitialisé",
  "profile.dupDone": "Copié dans l'emplacement {n}",
  "profile.rereadTitle": "Remplacer par le contenu de la souris ?",
  "profile.rereadText": "Les boutons des 5 profils et leurs macros sont lus dans la souris et remplacent ceux de Quillspark. Les macros de la bibliothèque restent. Ctrl+Z annule.",
  "banner.noShift.t": "Aucun bouton Easy-Shift sur ce profil",
  "banner.noShift.s": "Toutes les fonctions Easy-Shift sont inaccessibles tant qu'aucun bouton ne tient Easy-Shift.",
  "banner.swarm.t": "Swarm II est ouvert",
  "banner.swarm.s": "Il envoie les LED à la souris sur le même canal et fait échouer les écritures. Fermez-le pendant que Quillspark écrit.",
  "banner.writes.t": "{n} modification(s) pas envoyée(s) à la souris",
  "banner.writes.s": "L'écriture dans la souris est coupée (Options) : la souris garde ses anciennes fonctions.",
  "banner.writes.confirmT": "Écrire dans la souris ?",
  "banner.writes.confirmD": "Quillspark écrit les boutons et macros modifiés, puis relit chaque table pour vérifier que la souris l'a bien prise. Votre configuration d'origine est sauvegardée : Options › Restaurer la remet. Fermez Swarm II et préférez le câble USB.",
  "sb.sync.blocked": "Lire la souris d'abord",
  "sb.sync.error": "Erreur souris",
  "sb.sync.offline": "Souris introuvable",
  "sb.kept.d": "Les slots que Quillspark ne sait pas encore encoder gardent la fonction de la souris (jamais écrasés).",
  "sb.sync.readonly": "Écriture souris coupée · {n} modif(s) non écrite(s)",
  "import.firstRun": "Configuration de la souris importée : rien n'y a été modifié",
  "bat.low": "Batterie de la souris faible : {pct} %",
};
