// The program's own failure texts, shown before the host's text and " · ".
export const failures = {
  "err.save": "Your changes could not be saved",
  "err.start": "Quillspark could not read its configuration",
};
