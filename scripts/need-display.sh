#!/usr/bin/env bash
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: Quillspark needs a graphical session; run \`make preview\` to open the UI in a browser instead." >&2
  exit 1
fi
