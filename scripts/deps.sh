#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: Debian packages through
# apt-get (sudo when not root), then the UI's npm packages through `npm ci`. The Windows
# build needs the mingw-w64 cross compiler (posix threads), autotools for libsodium's
# source, Wine for its tests, wixl for its installer and the dotnet CLI for the WebView2
# SDK (from NuGet).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libglib2.0-dev libglib2.0-bin
  libhidapi-dev nlohmann-json3-dev libcurl4-openssl-dev libsodium-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool dbus chromium openssl ca-certificates curl pkexec fonts-inter
  dpkg-dev librsvg2-bin lintian desktop-file-utils appstream libxml2-utils
  g++-mingw-w64-x86-64-posix wine wine64 msitools wixl autoconf automake libtool debian-archive-keyring
)
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! command -v dotnet >/dev/null 2>&1; then
  echo "Installing the dotnet CLI (Microsoft's dotnet-install script)"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  curl -fsSL https://dot.net/v1/dotnet-install.sh | $sudo bash -s -- --channel LTS --install-dir /usr/local/share/dotnet
  $sudo ln -sf /usr/local/share/dotnet/dotnet /usr/local/bin/dotnet
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.quillspark-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
