#!/bin/sh
# The cross-compiling emulator: runs a Windows program under Wine in the
# build tree's prefix. Usage: run.sh PREFIX PROGRAM [ARGUMENT...]
set -eu
. "$(dirname "$0")/env.sh" "$1"
shift
if [ ! -f "$WINEPREFIX/.kordun-ready" ]; then
  echo "run.sh: no Wine prefix at $WINEPREFIX; the kordun_wine_prefix fixture creates it" >&2
  exit 1
fi
exec wine "$@"
