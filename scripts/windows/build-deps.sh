#!/usr/bin/env bash
# build-deps.sh <build folder>: cross-builds the Windows build's libraries into
# <build folder>/deps (static libraries, headers, CMake packages): hidapi's Windows
# backend and libsodium from Debian's source packages, GoogleTest from Debian's
# /usr/src/googletest. A library already installed there is skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "$1")
deps=$build/deps
work=$build/deps-build
toolchain=$here/../../cmake/mingw-w64-posix.cmake
jobs=${JOBS:-$(nproc)}
host=x86_64-w64-mingw32
mkdir -p "$deps/include" "$work"

needed=()
[ -f "$deps/include/hidapi/hidapi.h" ] || needed+=(hidapi)
[ -f "$deps/lib/libsodium.a" ] || needed+=(libsodium)
((${#needed[@]})) && "$here/fetch-sources.sh" "$work" "${needed[@]}"

# cmake_dep <name> <source>: configures, builds and installs a CMake project statically.
cmake_dep() {
  local name=$1 src=$2; shift 2
  echo "-- Windows dependency: $name"
  cmake -S "$src" -B "$work/$name" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQS_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$deps" "$@" >"$work/$name.log"
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log"
  cmake --install "$work/$name" >>"$work/$name.log"
}

if [ ! -f "$deps/include/hidapi/hidapi.h" ]; then
  cmake_dep hidapi "$work/src/hidapi" -DHIDAPI_BUILD_HIDTEST=OFF
fi

if [ ! -f "$deps/lib/libsodium.a" ]; then
  echo "-- Windows dependency: libsodium"
  src=$work/src/libsodium
  log=$work/libsodium.log
  [ -x "$src/configure" ] || (cd "$src" && autoreconf -fi) >"$log" 2>&1
  mkdir -p "$work/libsodium"
  (cd "$work/libsodium" &&
    "$src/configure" --host=$host CC=$host-gcc-posix --prefix="$deps" \
      --disable-shared --enable-static --disable-dependency-tracking &&
    make -j "$jobs" && make install) >>"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
fi

# nlohmann-json is header-only: Debian's headers, without the rest of /usr/include.
[ -e "$deps/include/nlohmann" ] || ln -s /usr/include/nlohmann "$deps/include/nlohmann"

if [ ! -f "$deps/lib/libgtest.a" ]; then
  cmake_dep googletest /usr/src/googletest -DCMAKE_CXX_STANDARD=23
fi
