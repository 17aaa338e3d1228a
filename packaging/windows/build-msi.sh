#!/usr/bin/env bash
# build-msi.sh <build folder> <version> [out folder]: Quillspark-<version>.msi, in the build
# folder unless another is given, from the product's programs in <build folder>/bin (those
# of quillspark.exe, quillspark-window.exe and quillspark-fetch.exe that are there, and
# WebView2Loader.dll) without their debugging data — never the emulator or a test — with a
# Start-menu shortcut to quillspark.exe when it is among them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
version=$2
bin=$build/bin
out_dir=$(realpath -m "${3:-$build}")
files=$out_dir/msi-files-$version.wxs
stage=$out_dir/msi-stage-$version
rm -rf "$stage"
mkdir -p "$out_dir" "$stage"
for name in quillspark.exe quillspark-window.exe quillspark-fetch.exe; do
  [ ! -f "$bin/$name" ] || x86_64-w64-mingw32-strip -o "$stage/$name" "$bin/$name"
done
cp "$bin/WebView2Loader.dll" "$stage/"
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  echo '<ComponentGroup Id="Programs" Directory="INSTALLDIR">'
  for path in "$stage"/*; do
    name=$(basename "$path")
    id=$(tr -c 'A-Za-z0-9\n' '_' <<<"$name")
    # A component's id stays with its file from one version to the next.
    echo "<Component Id=\"c_$id\" Guid=\"*\" Win64=\"yes\"><File Id=\"f_$id\" Source=\"$name\" KeyPath=\"yes\">"
    if [ "$name" = quillspark.exe ]; then
      echo '<Shortcut Id="StartMenu" Directory="ProgramMenuFolder" Name="Quillspark" WorkingDirectory="INSTALLDIR" Advertise="yes" />'
    fi
    echo '</File></Component>'
  done
  echo '</ComponentGroup></Fragment></Wix>'
} >"$files"
out=$out_dir/Quillspark-$version.msi
(cd "$stage" && wixl -a x64 -D Version="$version" -o "$out" "$here/quillspark.wxs" "$files")
echo "$out"
