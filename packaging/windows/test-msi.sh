#!/usr/bin/env bash
# test-msi.sh <build folder>: the Windows Installer package under Wine, in a prefix of the
# test's own: 0.1.2 installs into Program Files\Quillspark, 0.1.3 replaces it, 0.1.2 is then
# refused, and removal takes the programs away but leaves the user's data.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
work=$build/msi-test
rm -rf "$work"
mkdir -p "$work"
for version in 0.1.2 0.1.3; do "$here/build-msi.sh" "$build" "$version" "$work" >/dev/null 2>&1; done
eval "$("$here/../../scripts/windows/wine-prefix.sh" "$work")"
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Quillspark"
fail() { echo "FAILED: $*"; exit 1; }
msi() { wine msiexec "$@" /qn >/dev/null 2>&1; }
listed() { "$here/listed-versions.sh"; }

msi /i "$(winepath -w "$work/Quillspark-0.1.2.msi")" || fail "0.1.2 did not install"
for file in quillspark.exe quillspark-window.exe quillspark-fetch.exe WebView2Loader.dll; do
  [ ! -f "$build/bin/$file" ] || [ -f "$installed/$file" ] || fail "$file is not in Program Files\\Quillspark"
done
for file in "$installed"/*; do
  case $(basename "$file") in
    quillspark.exe | quillspark-window.exe | quillspark-fetch.exe | WebView2Loader.dll) ;;
    *) fail "$(basename "$file") is installed, and only the product's programs may be" ;;
  esac
done
if [ -f "$build/bin/quillspark.exe" ]; then
  version=$(wine "$installed/quillspark.exe" --version 2>/dev/null | tr -d '\r')
  [[ $version == "Quillspark "* ]] || fail "the installed quillspark.exe --version says: $version"
fi
[ "$(listed)" = 0.1.2 ] || fail "installed: $(listed), not 0.1.2"
# The Start-menu shortcut leads to the resident (Wine files it under the user's menu).
if [ -f "$build/bin/quillspark.exe" ] && [ -z "$(find "$drive" -path '*Start Menu/Programs/Quillspark.lnk')" ]; then
  fail "no Start-menu shortcut"
fi

data=$drive/users/$(id -un)/AppData/Roaming/com.dervel.quillspark
mkdir -p "$data"
echo '{"profiles": []}' >"$data/config.json"

msi /i "$(winepath -w "$work/Quillspark-0.1.3.msi")" || fail "0.1.3 did not install over 0.1.2"
[ "$(listed)" = 0.1.3 ] || fail "after the upgrade: $(listed), not 0.1.3 alone"

if msi /i "$(winepath -w "$work/Quillspark-0.1.2.msi")"; then fail "0.1.2 installed over 0.1.3"; fi
[ "$(listed)" = 0.1.3 ] || fail "after the refused downgrade: $(listed), not 0.1.3"

msi /x "$(winepath -w "$work/Quillspark-0.1.3.msi")" || fail "0.1.3 was not removed"
[ -z "$(listed)" ] || fail "still listed after removal: $(listed)"
[ -z "$(ls -A "$installed" 2>/dev/null)" ] || fail "left in Program Files: $(ls "$installed")"
[ -f "$data/config.json" ] || fail "removal took the user's config.json"
wineserver -k || true
rm -rf "$work"
echo "installed 0.1.2, upgraded to 0.1.3, refused 0.1.2, removed 0.1.3 keeping the user's data"
