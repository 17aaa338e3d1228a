#!/usr/bin/env bash
# wine-run.sh <build folder> <program.exe> [args...]: runs a Windows program under Wine in
# the build's own prefix (<build folder>/wine-prefix), creating the prefix on first use.
set -euo pipefail
build=$(realpath -m "$1"); shift
export WINEPREFIX=$build/wine-prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or Gecko installer prompts: nothing here needs them, and the prefix starts faster.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
if [ ! -f "$WINEPREFIX/.quillspark-ready" ]; then
  mkdir -p "$build"
  # One creation at a time, however many tests start together.
  exec 9>"$build/wine-prefix.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.quillspark-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.quillspark-ready"
  fi
  exec 9>&-
fi
exec wine "$@"
