import type { files as english } from "../en/files";
import type { SameKeys } from "../same-keys";

export const files: SameKeys<typeof english> = {
  "banner.keptConfig.t": "Votre fichier de configuration est illisible",
  "banner.keptConfig.s": "Conservé tel quel sous le nom {file} ; Quillspark est reparti de la configuration de la souris.",
  "banner.keptState.t": "Le fichier d'état de la souris est illisible",
  "banner.keptState.s": "Conservé tel quel sous le nom {file}, avec la sauvegarde d'origine qu'il contient peut-être. La souris est relue.",
  "banner.repaired.t": "Une partie de votre fichier de configuration était inutilisable",
  "banner.repaired.s": "Modifié : {what}. Le fichier tel qu'il était est conservé sous le nom {file}.",
  "repair.profiles": "la liste des profils n'en était pas une et a été remplacée par les profils par défaut",
  "repair.profilesOverSlots": "{n} profil(s) au-delà des 5 de la souris supprimé(s)",
  "repair.macros": "la bibliothèque de macros n'était pas une liste et a été remplacée par la macro par défaut",
  "repair.macrosWithoutId": "{n} macro(s) sans identifiant supprimée(s)",
  "repair.stepsWithoutType": "{n} étape(s) de macro sans type supprimée(s)",
  "repair.actionsUnread": "{n} action(s) de bouton illisible(s) réinitialisée(s) ou supprimée(s)",
  "imp.tooMany": "Non importé : la bibliothèque de macros contient au plus {max} macros",
  "opt.exported": "Configuration exportée sous le nom {file}",
  "opt.backup.lost": "Sauvegardée le {date} (5 profils, {n} slot(s) de macro), après que la première sauvegarde s'est révélée illisible : c'est la souris telle qu'elle était alors, peut-être pas sa configuration d'origine. Restaurer la remet dans cet état.",
  "opt.importRefused": "Configuration non importée",
  "opt.importTooLarge": "trop grande pour être enregistrée (plus de {max} Mio)",
  "opt.importTooDeep": "imbriquée trop profondément pour être enregistrée (plus de {max} niveaux)",
};
