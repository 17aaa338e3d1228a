#!/usr/bin/env bash
# Reopening from the tray after the window process ended, on the emulated mouse at its
# real pacing, to the mouse read and up to date; under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
npx esbuild bench/reopen.ts --bundle --platform=node --format=esm --log-level=warning --outfile=build/bench/reopen.mjs
xvfb-run -a node build/bench/reopen.mjs
