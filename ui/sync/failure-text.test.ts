import { afterEach, describe, expect, it } from "vitest";
import { setLang } from "../i18n";
import { failureText, verifyFailure } from "./failure-text";

afterEach(() => setLang("en"));

describe("failureText", () => {
  // The words the host and the engine use between themselves, in both languages.
  it.each([
    ["lock", "Quillspark hit an internal fault: restart it", "Quillspark a rencontré une panne interne : redémarrez-le"],
    ["busy", "A write to the mouse is under way: try again once it is done", "Une écriture dans la souris est en cours : réessayez quand elle sera finie"],
    ["writes off", "Turn on “Write to the mouse” first", "Activez d'abord « Écrire dans la souris »"],
    ["no backup", "No backup of the mouse has been saved yet", "Aucune sauvegarde de la souris n'a encore été faite"],
    ["backup unreadable", "The saved backup is damaged and cannot be written back", "La sauvegarde enregistrée est abîmée et ne peut pas être réécrite"],
    ["device writes are disabled (Options)", "Writing to the mouse is off (Options)", "L'écriture dans la souris est coupée (Options)"],
    ["refused: not a macro struct for this slot", "Quillspark refused to send a record that does not fit the mouse", "Quillspark a refusé d'envoyer un enregistrement qui ne convient pas à la souris"],
    ["KONE XP Air not found", "Mouse not found", "Souris introuvable"],
    ["no ACK from the mouse", "The mouse did not answer", "La souris n'a pas répondu"],
    ["unexpected reply: not a byte record", "The mouse's answer could not be read", "La réponse de la souris n'a pas pu être lue"],
  ])("shows %j in the window's language", (raw, en, fr) => {
    expect(failureText(raw)).toBe(en);
    setLang("fr");
    expect(failureText(raw)).toBe(fr);
  });

  it("says which table the mouse did not take, while the log keeps the French message", () => {
    const message = verifyFailure(3, 2).message;
    expect(message).toBe("la souris n'a pas pris la table du profil 3 (2 slot(s) différent(s))");
    expect(failureText(message)).toBe("The mouse did not take the buttons of profile 3 (2 slot(s) differ)");
  });

  it("keeps the host's detail after the part that failed, and any other text as it came", () => {
    expect(failureText("open: Permission denied")).toBe("The mouse could not be opened · open: Permission denied");
    expect(failureText("hidapi: No such device")).toBe("The mouse could not be opened · hidapi: No such device");
    expect(failureText("No space left on device")).toBe("No space left on device");
    expect(failureText("block")).toBe("block");
  });
});
