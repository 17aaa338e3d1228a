import type { failures as english } from "../en/failures";
import type { SameKeys } from "../same-keys";

export const failures: SameKeys<typeof english> = {
  "err.save": "Vos modifications n'ont pas pu être enregistrées",
  "err.start": "Quillspark n'a pas pu lire sa configuration",
};
