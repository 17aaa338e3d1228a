#!/usr/bin/env bash
# listed-versions.sh: the versions of Quillspark that the Wine prefix in WINEPREFIX lists as
# installed, one a line.
set -euo pipefail
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
  tr -d '\r' | awk '/DisplayName.*Quillspark/ { found = 1 } found && /DisplayVersion/ { print $NF; found = 0 }'
