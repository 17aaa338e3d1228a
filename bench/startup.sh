#!/usr/bin/env bash
# Start-up and memory of the real app (on the emulated mouse) against a bare WebKitGTK
# window, the resident alone, and a show from the tray; under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
cc -O2 -Wall -Wextra -Wno-unused-parameter -o build/bench/bare_window bench/bare_window.c \
  $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
npx esbuild bench/startup.ts --bundle --platform=node --format=esm --log-level=warning --outfile=build/bench/startup.mjs
xvfb-run -a node build/bench/startup.mjs
