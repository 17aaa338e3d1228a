export const tester = {
  "tz.note": "This measures what Windows delivers to Quillspark (±1 ms). A macro running in the mouse is measured as is: this is how the 100 ms auto-click is verified.",
};
