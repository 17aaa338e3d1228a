import type { files as english } from "../en/files";
import type { SameKeys } from "../same-keys";

export const files: SameKeys<typeof english> = {
  "banner.keptConfig.t": "Votre fichier de configuration est illisible",
  "banner.keptConfig.s": "Conservé tel quel sous le nom {file} ; Quillspark est reparti de la configuration de la souris.",
  "banner.keptState.t": "Le fichier d'état de la souris est illisible",
  "banner.keptState.s": "Conservé tel quel sous le nom {file}, avec la sauvegarde d'origine qu'il contient peut-être. La souris est relue.",
  "opt.exported": "Configuration exportée sous le nom {file}",
  "opt.backup.lost": "Sauvegardée le {date} (5 profils, {n} slot(s) de macro), après que la première sauvegarde s'est révélée illisible : c'est la souris telle qu'elle était alors, peut-être pas sa configuration d'origine. Restaurer la remet dans cet état.",
  "opt.importRefused": "Configuration non importée",
  "opt.importTooLarge": "trop grande pour être enregistrée (plus de {max} Mio)",
  "opt.importTooDeep": "imbriquée trop profondément pour être enregistrée (plus de {max} niveaux)",
};
