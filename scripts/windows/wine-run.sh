#!/usr/bin/env bash
# wine-run.sh <build folder> <program.exe> [args...]: runs a Windows program under Wine in
# the build's own prefix, made on first use.
set -euo pipefail
eval "$("$(dirname "$0")/wine-prefix.sh" "$1")"
shift
exec wine "$@"
