import type { failures as english } from "../en/failures";
import type { SameKeys } from "../same-keys";

export const failures: SameKeys<typeof english> = {
  "err.save": "Vos modifications n'ont pas pu être enregistrées",
  "err.start": "Quillspark n'a pas pu lire sa configuration",
  "err.export": "La configuration n'a pas pu être exportée",
  "err.autostart": "Le réglage de démarrage n'a pas pu être modifié",
  "err.lock": "Quillspark a rencontré une panne interne : redémarrez-le",
  "err.busy": "Une écriture dans la souris est en cours : réessayez quand elle sera finie",
  "err.writesOff": "L'écriture dans la souris est coupée (Options)",
  "err.noBackup": "Aucune sauvegarde de la souris n'a encore été faite",
  "err.backupBad": "La sauvegarde enregistrée est abîmée et ne peut pas être réécrite",
  "err.verify": "La souris n'a pas pris les boutons du profil {p} ({n} slot(s) différent(s))",
  "err.refused": "Quillspark a refusé d'envoyer un enregistrement qui ne convient pas à la souris",
  "err.noAck": "La souris n'a pas répondu",
  "err.open": "La souris n'a pas pu être ouverte",
  "err.profile": "La souris n'a pas ce profil",
  "err.reply": "La réponse de la souris n'a pas pu être lue",
};
