#!/usr/bin/env bash
# The Assignment workspace in chromium: full renders with a button selected and the
# picker open, and hovers over hot zones and rows.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
npx esbuild bench/assign_render.ts --bundle --platform=node --format=esm --packages=external --log-level=warning --outfile=build/bench/assign_render.mjs
node build/bench/assign_render.mjs
