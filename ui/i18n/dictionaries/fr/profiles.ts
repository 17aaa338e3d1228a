import type { profiles as english } from "../en/profiles";
import type { SameKeys } from "../same-keys";

export const profiles: SameKeys<typeof english> = {
  "prof.default": "Par défaut",
  "prof.makeDefault": "Définir par défaut",
  "prof.isDefault.d": "Utilisé quand aucun des jeux listés ne tourne.",
  "prof.apps": "Jeux / applis",
  "prof.apps.d": "Tant qu'un de ces programmes tourne, au premier plan OU en fond, la souris utilise ce profil. Quand il se ferme : retour au profil par défaut.",
  "prof.addApp": "Ajouter",
  "prof.appPh": "jeu.exe",
  "prof.running": "Applis en cours…",
  "prof.noRunning": "Aucune autre appli trouvée",
  "prof.noApps": "Aucune appli : ce profil ne se choisit qu'à la main.",
  "prof.moved": "{exe} déplacé depuis « {from} »",
  "prof.auto": "Changement auto",
  "prof.auto.d": "Change de profil quand un jeu listé tourne.",
  "prof.now": "Actif",
  "prof.reason.app": "{exe} tourne",
  "prof.reason.default": "aucun jeu listé ne tourne",
  "prof.reason.manual": "choisi à la main",
  "prof.activate": "Activer",
  "prof.edit": "Modifier les boutons",
  "prof.remove": "Retirer",
  "prof.stage.t": "Profils automatiques",
  "prof.stage.d": "Un jeu listé qui tourne sélectionne son profil (le plus récemment lancé l'emporte). Aucun jeu : le profil par défaut. Vérification toutes les 2 s, même quand Quillspark est dans la zone de notification.",
  "prof.off": "Changement auto coupé : le profil ne change qu'à la main.",
};
