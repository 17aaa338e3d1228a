import type { profiles as english } from "../en/profiles";
import type { SameKeys } from "../same-keys";

export const profiles: SameKeys<typeof english> = {
  "prof.apps.d": "Tant qu'un de ces programmes tourne, au premier plan OU en fond, la souris utilise ce profil. Quand il se ferme : retour au profil par défaut.",
  "prof.moved": "{exe} déplacé depuis « {from} »",
  "prof.stage.d": "Un jeu listé qui tourne sélectionne son profil (le plus récemment lancé l'emporte). Aucun jeu : le profil par défaut. Vérification toutes les 2 s, même quand Quillspark est dans la zone de notification.",
  "prof.off": "Changement auto coupé : le profil ne change qu'à la main.",
};
