#!/usr/bin/env bash
# check-dlls.sh <build folder>: fails, naming them, when a program built there imports a
# DLL that Windows itself lacks (mingw's C++ or thread runtime, a dependency built as a
# DLL): the programs must run on a Windows with nothing installed. Windows' own DLLs
# are those of the build's Wine prefix.
set -euo pipefail
build=$(realpath "$1")
system32=$build/wine-prefix/drive_c/windows/system32
[ -d "$system32" ] || "$(dirname "$0")/wine-run.sh" "$build" cmd /c exit
own=$(ls "$system32" | tr '[:upper:]' '[:lower:]')
programs=$(find "$build" \( -path "$build/deps*" -o -path "$build/wine-prefix" -o -name CMakeFiles \) -prune -o \
  -name '*.exe' -print)
[ -n "$programs" ] || { echo "no programs in $build"; exit 1; }
status=0
for program in $programs; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print tolower($3) }'); do
    grep -qxF "$dll" <<<"$own" || { echo "${program#$build/} needs $dll, which Windows does not have"; status=1; }
  done
done
exit $status
