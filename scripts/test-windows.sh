#!/usr/bin/env bash
# The Windows suite: cross-builds B_KORDUN.dll in each calling convention,
# runs its tests under Wine inside one virtual X server, and packages the
# default build. Skipped, with the packages named, where they are missing
# and cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

missing=$(kordun_missing_packages $KORDUN_WINDOWS_PACKAGES)
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "Missing Debian packages:$missing (as root: dpkg --add-architecture i386," \
      "apt-get update, apt-get install them)" >&2
    echo "== Windows suite SKIPPED =="
    exit 0
  fi
  kordun_ensure_i386
  kordun_ensure_packages $KORDUN_WINDOWS_PACKAGES
fi

# demon.exe proves the planner's optima with CaDiCaL, built from its sources.
scripts/solver-sources.sh

jobs=$(nproc)
presets="win32 win32-register win32-cdecl"
echo "== Windows suite (mingw-w64, Wine) =="
for preset in $presets; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# One X server for every test, started before any Wine process: a
# wineserver that starts without a display keeps serving later programs,
# whose windows then fail without a word. Each build tree's tests run in
# their own Wine prefix, one after another, so each test's windows are the
# only ones on the screen.
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  status=0
  for preset in '"$presets"'; do
    echo "-- $preset"
    ctest --preset "$preset" || status=1
  done
  exit $status' || status=1
[ "$status" -eq 0 ] || { echo "== Windows suite FAILED =="; exit 1; }

# The package a Windows user takes, checked for what it must hold.
(cd build/win32 && cpack -G ZIP >/dev/null)
package=$(ls build/win32/B_KORDUN-*-win32.zip)
contents=$(cmake -E tar tf "$package")
expected="B_KORDUN.dll B_KORDUN.h B_KORDUN.def README.md CHANGELOG.md demon.exe"
# The web page, when the web stage has built it.
web_page=$(sed -n 's/^KORDUN_WEB_PAGE:FILEPATH=//p' build/win32/CMakeCache.txt)
[ -f "$web_page" ] && expected="$expected demon.html"
for file in $expected; do
  grep -q "/$file\$" <<<"$contents" || { echo "$package lacks $file"; exit 1; }
done
echo "== Windows suite passed; package: $package =="
