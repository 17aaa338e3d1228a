#!/usr/bin/env bash
# The Macros workspace's render and recording input, timed in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
npx esbuild bench/macros_render.ts --bundle --platform=node --format=esm --packages=external --log-level=warning --outfile=build/bench/macros_render.mjs
node build/bench/macros_render.mjs
