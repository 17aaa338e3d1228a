#!/usr/bin/env bash
# resident-test.sh <build folder> <case>: quillspark-sim.exe under Wine, in the build's own
# prefix, against its emulated mouse; each step waits for what it expects, never a fixed time.
#   cli       a running `quillspark-sim.exe --hidden` answers `status`, then `profile 3`,
#             and the emulated mouse follows
#   handover  a second launch hands over to the first and ends with 0; the first runs on
#   tray      the icon is in Wine's system tray; its menu's third profile switches the mouse
set -euo pipefail
build=$(realpath "$1")
case=$2
eval "$("$(dirname "$0")/wine-prefix.sh" "$build")"
sim=$build/bin/quillspark-sim.exe
work=$(mktemp -d)
resident=
cleanup() {
  [ -z "$resident" ] || kill "$resident" 2>/dev/null || true
  [ -z "$resident" ] || wait "$resident" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ ! -f "$work/resident.log" ] || { echo "--- the resident said:"; cat "$work/resident.log"; }
  exit 1
}

# until <seconds> <what> <command...>: runs the command again until it succeeds.
until_true() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what"
    sleep 0.2
  done
}

# A fresh start: no configuration of an earlier run, the mouse at its factory content.
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
rm -rf "$(winepath -u "$appdata" 2>/dev/null)/com.dervel.quillspark"
export QUILLSPARK_SIM_STATE=$(winepath -w "$work/state.json" 2>/dev/null)
export QUILLSPARK_SIM_SLEEP_SCALE=0.01

start_resident() {
  wine "$sim" --hidden >"$work/resident.log" 2>&1 &
  resident=$!
}

# The command line's answer once the resident listens.
answers_status() { wine "$sim" status >"$work/status.txt" 2>"$work/status.err"; }

mouse_on_profile() { grep -q '"active": *'"$1" "$work/state.json" 2>/dev/null; }

case $case in
  cli)
    start_resident
    until_true 60 "status answered" answers_status
    grep -q "KONE XP Air" "$work/status.txt" || fail "status names the mouse: $(cat "$work/status.txt")"
    wine "$sim" profile 3 >"$work/profile.txt" 2>"$work/profile.err" || fail "profile 3: $(cat "$work/profile.err")"
    grep -q "Profile 3" "$work/profile.txt" || fail "profile 3 says so: $(cat "$work/profile.txt")"
    until_true 30 "the emulated mouse on profile 3" mouse_on_profile 2
    ;;
  handover)
    start_resident
    until_true 60 "status answered" answers_status
    wine "$sim" >"$work/second.log" 2>&1 || fail "the second launch ended with $?: $(cat "$work/second.log")"
    # The first shows its window: without a WebView2 Runtime that is the box saying so.
    box=
    # Visible only: the resident's own hidden window bears the same name.
    find_box() { box=$(xdotool search --onlyvisible --name '^Quillspark$' 2>/dev/null | head -1); [ -n "$box" ]; }
    until_true 60 "the first launch showing its window" find_box
    xdotool key --window "$box" Return
    kill -0 "$resident" 2>/dev/null || fail "the first launch runs on"
    until_true 60 "the first still answering" answers_status
    ;;
  tray)
    start_resident
    until_true 60 "status answered" answers_status
    tray=
    # explorer.exe has several windows of its class; the tray is the one of this name.
    find_tray() { tray=$(xdotool search --name "$1" 2>/dev/null | head -1); [ -n "$tray" ]; }
    until_true 30 "Wine's system tray window" find_tray '^Wine System Tray$'
    # The first icon: a right click opens its menu; the header, then the five profiles.
    eval "$(xdotool getwindowgeometry --shell "$tray")"
    xdotool mousemove --window "$tray" $((HEIGHT / 2)) $((HEIGHT / 2)) click 3
    menu=
    find_menu() { menu=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | grep -vx "$tray" | tail -1); [ -n "$menu" ]; }
    until_true 30 "the tray's menu" find_menu quillspark-sim.exe
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    # Six rows before the separator: the third profile is the fourth row.
    row=$(((HEIGHT - 8) / 10))
    xdotool mousemove --window "$menu" $((WIDTH / 2)) $((3 * row + row / 2 + 3)) click 1
    until_true 30 "the emulated mouse on profile 3" mouse_on_profile 2
    ;;
  *)
    fail "unknown case $case"
    ;;
esac
echo "ok: $case"
