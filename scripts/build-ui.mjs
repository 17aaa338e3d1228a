// Bundles the UI into dist/ui (or the folder given): index.html, app.js, app.css, and
// the host's bridge glue with its relay.
import { build } from "esbuild";
import { copyFile, mkdir } from "node:fs/promises";
import { UI_BUILD_OPTIONS as common } from "./ui-build-options.mjs";

const outdir = process.argv[2] ?? "dist/ui";
await mkdir(outdir, { recursive: true });

await Promise.all([
  build({ ...common, entryPoints: { app: "ui/main.ts" }, outdir, format: "esm", sourcemap: false }),
  build({ ...common, entryPoints: { bridge: "ui/bridge/glue.ts", relay: "ui/bridge/relay.ts" }, outdir, format: "iife" }),
  copyFile("ui/index.html", `${outdir}/index.html`),
]);
