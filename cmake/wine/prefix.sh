#!/bin/sh
# CTest fixture: makes the build tree's Wine prefix ready, once, and keeps one
# wineserver serving every test of the run. Usage: prefix.sh PREFIX up|down
set -eu
. "$(dirname "$0")/env.sh" "$1"
log="$WINEPREFIX.log"

case "$2" in
up)
  if [ -z "${DISPLAY:-}" ]; then
    echo "prefix.sh: no DISPLAY; run the Windows suite inside xvfb-run" >&2
    exit 1
  fi
  # A server left from an earlier run may belong to a display that is gone;
  # its windows would then fail without a word. Start afresh.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/.kordun-ready" ]; then
    rm -rf "$WINEPREFIX"
    # Wine's processes outlive this script: they get a log file, not the
    # pipes CTest waits on.
    wineboot --init >"$log" 2>&1 </dev/null
    # Without a window manager a managed window takes two seconds to close.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.kordun-ready"
  fi
  # One persistent server and its system processes for all tests, started
  # here under this run's display.
  wineserver -p >>"$log" 2>&1 </dev/null
  wineboot >>"$log" 2>&1 </dev/null
  ;;
down)
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  ;;
*)
  echo "usage: prefix.sh PREFIX up|down" >&2
  exit 2
  ;;
esac
