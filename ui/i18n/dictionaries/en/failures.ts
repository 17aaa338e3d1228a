// The program's own failure texts, shown before the host's text and " · ", and in place
// of the words the host and the sync engine use between themselves.
export const failures = {
  "err.save": "Your changes could not be saved",
  "err.start": "Quillspark could not read its configuration",
  "err.export": "The configuration could not be exported",
  "err.autostart": "The start-up setting could not be changed",
  "err.lock": "Quillspark hit an internal fault: restart it",
  "err.busy": "A write to the mouse is under way: try again once it is done",
  "err.writesOff": "Writing to the mouse is off (Options)",
  "err.noBackup": "No backup of the mouse has been saved yet",
  "err.backupBad": "The saved backup is damaged and cannot be written back",
  "err.verify": "The mouse did not take the buttons of profile {p} ({n} slot(s) differ)",
  "err.refused": "Quillspark refused to send a record that does not fit the mouse",
  "err.noAck": "The mouse did not answer",
  "err.open": "The mouse could not be opened",
  "err.profile": "The mouse has no such profile",
  "err.reply": "The mouse's answer could not be read",
};
