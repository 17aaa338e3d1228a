// The program's own texts about its files: a file kept aside because it could not be
// read, the export's confirmation, and a backup taken after the first one was lost.
export const files = {
  "banner.keptConfig.t": "Your configuration file could not be read",
  "banner.keptConfig.s": "It is kept unchanged as {file}, beside the new one, and Quillspark started again from the mouse's setup.",
  "banner.keptState.t": "Quillspark's record of the mouse could not be read",
  "banner.keptState.s": "It is kept unchanged as {file}, with the backup of the mouse's original setup it may hold. The mouse is read again.",
  "opt.exported": "Configuration exported as {file}",
  "opt.backup.lost": "Saved on {date} (5 profiles, {n} macro slot(s)), after the first backup could not be read: this is the mouse as it was then, perhaps not its original setup. Restore puts it back as it was then.",
};
