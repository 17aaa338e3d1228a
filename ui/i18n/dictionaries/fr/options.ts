import type { options as english } from "../en/options";
import type { SameKeys } from "../same-keys";

export const options: SameKeys<typeof english> = {
  "opt.writes.d": "Écrit boutons et macros dans la souris. Coupé dans ce premier build tant que les tests matériel ne sont pas faits (docs/HARDWARE-TODO.md) : l'app se contente de lire la souris et de changer de profil.",
  "opt.autostart": "Lancer avec Windows",
  "opt.autostart.d": "Démarre caché dans la zone de notification : le changement auto de profil est prêt avant votre première partie.",
  "opt.imported": "Configuration importée",
  "opt.importBad": "Ce n'est pas un fichier de configuration Quillspark",
  "opt.backup.d": "Sauvegardée le {date} (5 profils, {n} slot(s) de macro). Restaurer remet la souris exactement comme avant.",
  "opt.restore.off": "Activez d'abord « Écrire dans la souris »",
  "opt.restoreTitle": "Restaurer la configuration d'origine de la souris ?",
  "opt.restoreText": "Les 5 tables de boutons et les slots de macro sauvegardés à la première lecture sont réécrits, puis Quillspark relit la souris. Vos macros Quillspark restent dans la bibliothèque.",
  "opt.restored": "Souris remise dans sa configuration d'origine",
  "opt.restoreFail": "Échec de la restauration",
  "upd.title": "Quillspark v{v} est disponible",
  "upd.uac": "Vous avez la v{cur}. Windows demande une confirmation (UAC), puis Quillspark redémarre tout seul.",
  "upd.failed": "Échec de la mise à jour",
  "upd.none": "Quillspark v{v} est à jour",
  "upd.error": "Impossible de vérifier les mises à jour",
};
