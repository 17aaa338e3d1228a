// How the UI is bundled; the render benchmark builds its page the same way, so it times
// what the window runs.
export const UI_BUILD_OPTIONS = {
  bundle: true,
  minify: true,
  target: "es2022",
  logLevel: "warning",
  legalComments: "none",
};
