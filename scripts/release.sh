#!/usr/bin/env bash
# scripts/release.sh VERSION KEY
#
# Builds Quillspark VERSION as a Debian package (make package), signs it with KEY, the
# publisher's Ed25519 private key (PEM), and writes build/release/, ready to publish
# under the update base: the package, its detached signature (.sig, 64 raw bytes),
# version.json, and the store screenshots the metainfo names (screenshots/VERSION/, for
# the product site). When `make windows VERSION=VERSION` has built Quillspark-VERSION.msi
# (in build-windows/, or QS_WINDOWS_BUILD), the MSI is signed and published too, and
# version.json names it as `msi`.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: scripts/release.sh VERSION KEY" >&2
  exit 2
fi
version=$1 key=$2
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "release: VERSION must be three numbers such as 0.2.0, not \"$version\"" >&2
  exit 2
fi
if ! public=$(openssl pkey -in "$key" -pubout -outform DER 2>/dev/null | tail -c 32 | od -An -tx1 | tr -d ' \n') ||
  ! openssl pkey -in "$key" -noout -text 2>/dev/null | grep -q '^ED25519 Private-Key'; then
  echo "release: $key is not an Ed25519 private key in PEM" >&2
  exit 2
fi

make --no-print-directory package VERSION="$version"

out=build/release
deb=quillspark_${version}_amd64.deb
rm -rf "$out"
mkdir -p "$out/screenshots"
cp "build/$deb" build-release/packaging/version.json "$out/"
cp -r "build-release/packaging/screenshots/$version" "$out/screenshots/"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$out/$deb" -out "$out/$deb.sig"
packages=$deb
msi=Quillspark-$version.msi
if [ -f "${QS_WINDOWS_BUILD:-build-windows}/$msi" ]; then
  cp "${QS_WINDOWS_BUILD:-build-windows}/$msi" "$out/"
  openssl pkeyutl -sign -rawin -inkey "$key" -in "$out/$msi" -out "$out/$msi.sig"
  base=$(sed -n 's/^QS_UPDATE_BASE:STRING=//p' build-release/CMakeCache.txt)
  node -e '
    const fs = require("fs");
    const [file, url] = process.argv.slice(1);
    const document = JSON.parse(fs.readFileSync(file, "utf8"));
    fs.writeFileSync(file, JSON.stringify({ ...document, msi: url }, null, 2) + "\n");
  ' "$out/version.json" "$base$msi"
  packages="$deb and $msi"
else
  echo "release: no ${QS_WINDOWS_BUILD:-build-windows}/$msi (make windows VERSION=$version): Debian package only" >&2
fi

built=$(sed -n 's/^QS_UPDATE_PUBLIC_KEY:STRING=//p' build-release/CMakeCache.txt)
if [ "$public" != "$built" ]; then
  echo "release: warning: this key's public half ($public) is not the build's QS_UPDATE_PUBLIC_KEY ($built):" \
    "programs built with that setting refuse this package" >&2
fi
echo "release: $out holds $packages, each with its signature, and version.json"
