#!/usr/bin/env bash
# wine-prefix.sh <build folder>: makes the build's own Wine prefix, <build folder>/wine-prefix,
# unless it is ready; prints the variables that select it, for eval.
set -euo pipefail
build=$(realpath -m "$1")
prefix=$build/wine-prefix
# No .NET or Gecko installers: nothing here needs them, and the prefix is made faster.
settings=$(printf 'export WINEPREFIX=%q WINEDEBUG=%q WINEDLLOVERRIDES=%q' \
  "$prefix" "${WINEDEBUG:--all}" "${WINEDLLOVERRIDES:-mscoree,mshtml=}")
eval "$settings"
if [ ! -f "$prefix/.quillspark-ready" ]; then
  mkdir -p "$build"
  # One maker at a time, however many tests start together.
  exec 9>"$build/wine-prefix.lock"
  flock 9
  if [ ! -f "$prefix/.quillspark-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.quillspark-ready"
  fi
  exec 9>&-
fi
echo "$settings"
