#!/usr/bin/env bash
# Runs every benchmark: the scripts in bench/ and the host's benchmark executables.
set -euo pipefail
cd "$(dirname "$0")/.."
for script in bench/*.sh; do
  [ -e "$script" ] || continue
  echo "== $script"
  bash "$script"
done
while IFS= read -r exe; do
  echo "== $exe"
  "$exe"
done < <(find build -type f -executable -name 'bench_*' | sort)
