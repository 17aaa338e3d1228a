#!/usr/bin/env bash
# fetch-sources.sh <folder> <source package>...: unpacks Debian's source of each package
# into <folder>/src/<package>, through an apt state of its own (no root, the system's
# apt left alone). A package already unpacked is skipped.
set -euo pipefail
root=$(realpath -m "$1"); shift
apt_dir=$root/apt
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,sources.list.d} "$root/src"

wanted=()
for pkg in "$@"; do [ -f "$root/src/$pkg/.unpacked" ] || wanted+=("$pkg"); done
((${#wanted[@]})) || exit 0

cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list"
  -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
  -o Dir::State="$apt_dir" -o Dir::State::lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)"
)
# One index download per build folder; delete <folder>/apt/lists to refresh it.
ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1 || apt-get "${apt_opts[@]}" -qq update

for pkg in "${wanted[@]}"; do
  work=$root/src/.fetch-$pkg
  rm -rf "$work" "$root/src/$pkg" && mkdir -p "$work"
  (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg" >/dev/null)
  dpkg-source --no-check -x "$work"/*.dsc "$root/src/$pkg" >/dev/null
  rm -rf "$work" "$root"/src/*.orig.tar.*
  touch "$root/src/$pkg/.unpacked"
done
