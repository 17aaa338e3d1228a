// The program's own texts about its files: a file kept aside because it could not be
// read or used whole, a Swarm file holding more than the library may, the export's
// confirmation, a backup taken after the first one was lost, and an import refused
// because it could not be saved.
export const files = {
  "banner.keptConfig.t": "Your configuration file could not be read",
  "banner.keptConfig.s": "Kept unchanged as {file}; Quillspark started again from the mouse's setup.",
  "banner.keptState.t": "The mouse's state file could not be read",
  "banner.keptState.s": "Kept unchanged as {file}, with the original backup it may hold. The mouse is read again.",
  "banner.repaired.t": "Part of your configuration file could not be used",
  "banner.repaired.s": "Changed: {what}. The file as it was is kept as {file}.",
  "repair.profiles": "the profile list was not a list and was replaced by the default profiles",
  "repair.profilesOverSlots": "{n} profile(s) beyond the mouse's 5 were dropped",
  "repair.macros": "the macro library was not a list and was replaced by the default macro",
  "repair.macrosWithoutId": "{n} macro(s) without an id were dropped",
  "repair.stepsWithoutType": "{n} macro step(s) without a type were dropped",
  "repair.actionsUnread": "{n} unreadable button action(s) were reset or dropped",
  "imp.tooMany": "Not imported: the macro library holds at most {max} macros",
  "opt.exported": "Configuration exported as {file}",
  "opt.backup.lost": "Saved on {date} (5 profiles, {n} macro slot(s)), after the first backup could not be read: this is the mouse as it was then, perhaps not its original setup. Restore puts it back as it was then.",
  "opt.importRefused": "Configuration not imported",
  "opt.importTooLarge": "too large to be saved (over {max} MiB)",
  "opt.importTooDeep": "nested too deeply to be saved (over {max} levels)",
};
