#!/usr/bin/env bash
# scripts/release.sh VERSION KEY
#
# Builds Quillspark VERSION as a Debian package (make package), signs it with KEY, the
# publisher's Ed25519 private key (PEM), and writes build/release/, ready to publish
# under the update base: the package, its detached signature (.sig, 64 raw bytes),
# version.json, and the store screenshots the metainfo names (screenshots/VERSION/, for
# the product site).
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

built=$(sed -n 's/^QS_UPDATE_PUBLIC_KEY:STRING=//p' build-release/CMakeCache.txt)
if [ "$public" != "$built" ]; then
  echo "release: warning: this key's public half ($public) is not the build's QS_UPDATE_PUBLIC_KEY ($built):" \
    "programs built with that setting refuse this package" >&2
fi
echo "release: $out holds $deb, its signature and version.json"
