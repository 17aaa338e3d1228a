#!/usr/bin/env bash
# test-update-script.sh <run_update_script.exe> <restarted_standin.exe>: the update script
# under Wine, in a prefix of the test's own, with a stand-in Quillspark that notes its
# restart. With 0.1.2 installed, the script the resident writes for 0.1.3, run by cmd.exe,
# installs 0.1.3 over it, starts the program again and ends with exit code 0; then the
# script for 0.1.4, started as the resident starts it (ShellExecuteExW "runas", hidden),
# does the same. Wine's tasklist lists nothing, so the scripts go on at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runner=$(realpath "$1")
standin=$(realpath "$2")
work=$(dirname "$runner")/update-script-test
rm -rf "$work"
# The stand-in under the resident's name, and a loader it never loads.
mkdir -p "$work/standin/bin"
cp "$standin" "$work/standin/bin/quillspark.exe"
echo stand-in >"$work/standin/bin/WebView2Loader.dll"
for version in 0.1.2 0.1.3 0.1.4; do "$here/build-msi.sh" "$work/standin" "$version" "$work" >/dev/null; done
eval "$("$here/../../scripts/windows/wine-prefix.sh" "$work")"
# Whatever the outcome, nothing of the prefix keeps running (the restarted programs, explorer).
trap 'wineserver -k 2>/dev/null || true' EXIT
installed="$WINEPREFIX/drive_c/Program Files/Quillspark"
program='C:\Program Files\Quillspark\quillspark.exe'
fail() { echo "FAILED: $*"; exit 1; }
listed() { "$here/listed-versions.sh"; }
# The restarted program's note, which comes after the install; a minute at most.
wait_for_restart() {
  local tries=600
  until [ -f "$installed/restarted" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "$1: the program was not started again"
    sleep 0.1
  done
  rm "$installed/restarted"
}

wine msiexec /i "$(winepath -w "$work/Quillspark-0.1.2.msi")" /qn >/dev/null 2>&1 || fail "0.1.2 did not install"
[ "$(listed)" = 0.1.2 ] || fail "installed: $(listed), not 0.1.2"

status=0
wine "$runner" "$(winepath -w "$work/Quillspark-0.1.3.msi")" "$program" || status=$?
[ "$status" = 0 ] || fail "the script ended with exit code $status"
[ "$(listed)" = 0.1.3 ] || fail "after the script: $(listed), not 0.1.3 alone"
wait_for_restart "0.1.3"

wine "$runner" --elevated "$(winepath -w "$work/Quillspark-0.1.4.msi")" "$program" || fail "the elevated start failed"
wait_for_restart "0.1.4"
[ "$(listed)" = 0.1.4 ] || fail "after the elevated script: $(listed), not 0.1.4 alone"

wineserver -k || true
rm -rf "$work"
echo "the update script installed 0.1.3 over 0.1.2 (exit code 0), then 0.1.4 started elevated, restarting the program each time"
