#!/usr/bin/env bash
# The Debian package: built by `make package`, checked with Debian's own tools, installed
# into a throwaway root (never this machine's), then updated there through the whole
# update loop on loopback HTTPS to a newer version built and signed by scripts/release.sh.
# Writes its counts to test-results/package.counts.
set -uo pipefail
cd "$(dirname "$0")/.."
mkdir -p test-results

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
passed=0 failed=0

# check <what> <command...>: one test; its output is shown when it fails.
check() {
  local what=$1
  shift
  if "$@" >"$work/log" 2>&1; then
    echo "  ok    $what"
    passed=$((passed + 1))
  else
    echo "  FAIL  $what"
    sed 's/^/        /' "$work/log"
    failed=$((failed + 1))
  fi
}

version=$(sed -n 's/^project(quillspark VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
IFS=. read -r major minor patch <<<"$version"
next=$major.$minor.$((patch + 1))
deb=build/quillspark_${version}_amd64.deb

files_are_the_expected_ones() {
  local icons="" size
  for size in 128 16 22 24 256 32 48 64; do
    icons+="-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/com.dervel.quillspark.png"$'\n'
  done
  diff -u <(printf '%s' "-rwxr-xr-x root/root ./usr/bin/quillspark
-rw-r--r-- root/root ./usr/lib/udev/rules.d/70-quillspark.rules
-rwxr-xr-x root/root ./usr/libexec/quillspark/install-update
-rwxr-xr-x root/root ./usr/libexec/quillspark/quillspark-fetch
-rwxr-xr-x root/root ./usr/libexec/quillspark/quillspark-window
-rw-r--r-- root/root ./usr/share/applications/com.dervel.quillspark.desktop
-rw-r--r-- root/root ./usr/share/bash-completion/completions/quillspark
-rw-r--r-- root/root ./usr/share/doc/quillspark/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/quillspark/copyright
${icons}-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/com.dervel.quillspark.svg
-rw-r--r-- root/root ./usr/share/man/man1/quillspark.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/com.dervel.quillspark.metainfo.xml
-rw-r--r-- root/root ./usr/share/polkit-1/actions/com.dervel.quillspark.update.policy
") <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3)
}

control_names_the_version_and_dependencies() {
  dpkg-deb --field "$deb" Package Version Architecture Depends | tee /dev/stderr |
    grep -q "^Version: $version$" &&
    dpkg-deb --field "$deb" Depends | grep -q 'libwebkit2gtk-4.1-0' &&
    dpkg-deb --field "$deb" Depends | grep -q 'libhidapi-hidraw0' &&
    dpkg-deb --field "$deb" Depends | grep -q 'pkexec'
}

build_and_install_into_the_root() {
  env -u VERSION make --no-print-directory package && dpkg-deb --extract "$deb" "$root"
}

lintian_finds_no_error() {
  local found
  found=$(lintian "$deb")
  echo "$found"
  ! grep -q '^E:' <<<"$found"
}

answers_version_without_a_session() {
  [ "$(env -i "$root/usr/bin/quillspark" --version)" = "Quillspark $version" ] &&
    env -i LANGUAGE=fr "$root/usr/bin/quillspark" --help | grep -q '^Utilisation : quillspark'
}

# The maintainer scripts with udevadm replaced by a stand-in that notes its calls.
maintainer_scripts_reload_udev_and_trigger_hidraw() {
  dpkg-deb --control "$deb" "$work/control" &&
    mkdir -p "$work/bin" &&
    printf '#!/bin/sh\necho "$@" >>"%s/udevadm.log"\n' "$work" >"$work/bin/udevadm" &&
    chmod 755 "$work/bin/udevadm" &&
    PATH=$work/bin:$PATH sh -e "$work/control/postinst" configure &&
    PATH=$work/bin:$PATH sh -e "$work/control/postrm" remove &&
    diff -u - "$work/udevadm.log" <<'EOF'
control --reload-rules
trigger --subsystem-match=hidraw --action=change
control --reload-rules
trigger --subsystem-match=hidraw --action=change
EOF
}

# With an MSI of that version beside it (a stand-in: the compound-file signature and filler).
release_signs_the_newer_version() {
  local msi=Quillspark-$next.msi base
  mkdir -p "$work/windows" &&
    { printf '\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1'; head -c 8192 /dev/zero; } >"$work/windows/$msi" &&
    openssl genpkey -algorithm ed25519 -out "$work/key.pem" &&
    openssl pkey -in "$work/key.pem" -pubout -out "$work/public.pem" &&
    QS_WINDOWS_BUILD=$work/windows scripts/release.sh "$next" "$work/key.pem" &&
    ls build/release/quillspark_"$next"_amd64.deb{,.sig} build/release/version.json &&
    cmp "$work/windows/$msi" "build/release/$msi" &&
    openssl pkeyutl -verify -pubin -inkey "$work/public.pem" -rawin -in "build/release/$msi" \
      -sigfile "build/release/$msi.sig" &&
    base=$(sed -n 's/^QS_UPDATE_BASE:STRING=//p' build-release/CMakeCache.txt) &&
    node -e '
      const [file, url] = process.argv.slice(1);
      const msi = JSON.parse(require("fs").readFileSync(file, "utf8")).msi;
      if (msi !== url) throw new Error(`version.json names ${msi}, not ${url}`);
    ' build/release/version.json "$base$msi"
}

echo "== package"
check "make package builds $deb" build_and_install_into_the_root
check "the package holds the expected files" files_are_the_expected_ones
check "its control names its version and dependencies" control_names_the_version_and_dependencies
check "lintian finds no error" lintian_finds_no_error
check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$root/usr/share/applications/com.dervel.quillspark.desktop"
check "appstreamcli validate --no-net accepts the metainfo" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/com.dervel.quillspark.metainfo.xml"
check "the polkit action is well-formed" \
  xmllint --noout "$root/usr/share/polkit-1/actions/com.dervel.quillspark.update.policy"
check "installed in a throwaway root it answers --version and --help" answers_version_without_a_session
check "its maintainer scripts reload udev and re-trigger hidraw" maintainer_scripts_reload_udev_and_trigger_hidraw
check "release.sh builds and signs $next, the MSI too" release_signs_the_newer_version

# The update loop, from $version in the throwaway root to $next: counted test by test.
report=test-results/package-update.json
rm -f "$report"
QS_TEST_RELEASE=$PWD/build/release QS_TEST_ROOT=$root QS_TEST_NEW_VERSION=$next \
  QS_TEST_PUBLIC_KEY=$(openssl pkey -in "$work/key.pem" -pubout -outform DER 2>/dev/null | tail -c 32 | od -An -tx1 | tr -d ' \n') \
  build/host/update/package_update_test --gtest_output=json:"$report"
read -r loop_passed loop_failed < <(node -e '
  let passed = 0, failed = 1;
  try {
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    failed = r.failures + r.errors;
    passed = r.tests - failed;
  } catch {}
  console.log(passed, failed);
' "$report")

passed=$((passed + loop_passed)) failed=$((failed + loop_failed))
echo "$passed $failed" >test-results/package.counts
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
