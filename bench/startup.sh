#!/usr/bin/env bash
# Start-up and idle memory of the real window (on the emulated mouse), under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
npx esbuild bench/startup.ts --bundle --platform=node --format=esm --log-level=warning --outfile=build/bench/startup.mjs
xvfb-run -a node build/bench/startup.mjs
