#!/usr/bin/env bash
# Full render of the window after a store change, timed in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
npx esbuild bench/shell_render.ts --bundle --platform=node --format=esm --packages=external --log-level=warning --outfile=build/bench/shell_render.mjs
node build/bench/shell_render.mjs
