// How the UI is bundled; the render benchmark builds its page the same way, so it times
// what the window runs.
import { readFileSync } from "node:fs";

const pkg = JSON.parse(readFileSync(new URL("../package.json", import.meta.url), "utf8"));

export const UI_BUILD_OPTIONS = {
  bundle: true,
  minify: true,
  target: "es2022",
  logLevel: "warning",
  legalComments: "none",
  // The version shown: the project's, or the one a release is built as.
  define: { QS_VERSION: JSON.stringify(process.env.QS_VERSION || pkg.version) },
};
