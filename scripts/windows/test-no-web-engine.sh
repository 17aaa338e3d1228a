#!/usr/bin/env bash
# test-no-web-engine.sh <build folder> <lang> <expected text>: starts the window under Wine,
# which has no WebView2 Runtime, as the resident would. Started hidden (to answer the
# command line) it only logs the text and ends with the status the resident reads (3),
# no box in front of the user; started to be shown it waits for its message box to
# appear, checks the text it logged, closes the box with Enter and checks the status.
# Needs an X display (Xvfb) and xdotool.
set -euo pipefail
build=$(realpath "$1")
lang=$2
expected=$3
eval "$("$(dirname "$0")/wine-prefix.sh" "$build")"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
wine "$build/bin/quillspark-window.exe" --channel=stdio --lang="$lang" </dev/null 2>"$log" >/dev/null || status=$?
[ "$status" -eq 3 ] || { echo "hidden: exit status $status, not 3"; cat "$log"; exit 1; }
grep -qF "$expected" "$log" || { echo "hidden: the log does not say: $expected"; cat "$log"; exit 1; }
if xdotool search --name '^Quillspark$' >/dev/null; then echo "hidden: a message box was shown"; exit 1; fi

wine "$build/bin/quillspark-window.exe" --channel=stdio --show --lang="$lang" </dev/null 2>"$log" >/dev/null &
window=$!
# The message box's own window, titled as the application.
box=$(timeout 120 xdotool search --sync --name '^Quillspark$' | head -1) || {
  echo "no message box appeared"; cat "$log"; kill "$window"; exit 1; }
grep -qF "$expected" "$log" || { echo "the message does not say: $expected"; cat "$log"; exit 1; }
xdotool key --window "$box" Return
status=0
wait "$window" || status=$?
[ "$status" -eq 3 ] || { echo "exit status $status, not 3"; cat "$log"; exit 1; }
echo "message shown in $lang, exit status 3"
