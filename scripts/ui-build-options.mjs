// How the UI is bundled; the render benchmark builds its page the same way, so it times
// what the window runs.
import { readFileSync } from "node:fs";

// Read from the project's root, where every build and benchmark runs (the benchmarks
// bundle this module elsewhere).
const pkg = JSON.parse(readFileSync("package.json", "utf8"));

export const UI_BUILD_OPTIONS = {
  bundle: true,
  minify: true,
  target: "es2022",
  logLevel: "warning",
  legalComments: "none",
  // The version shown: the project's, or the one a release is built as.
  define: { QS_VERSION: JSON.stringify(process.env.QS_VERSION || pkg.version) },
};
