#!/usr/bin/env bash
# The test zone's live refresh under a full log and a burst of input, timed in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
npx esbuild bench/tester_live.ts --bundle --platform=node --format=esm --packages=external --log-level=warning --outfile=build/bench/tester_live.mjs
node build/bench/tester_live.mjs
