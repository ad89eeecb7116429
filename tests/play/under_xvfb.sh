#!/bin/sh
# Runs a test inside a virtual X server, or skips it (exit 77) where there
# is none to start.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (Debian package xvfb), so no window can open"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
