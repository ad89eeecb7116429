#!/usr/bin/env bash
# Builds the page, build/web/demon.html, and opens it in the default browser
# when a display is present; otherwise prints where it is. Installs what the
# build needs when run as root (emscripten, node, the page's npm packages).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
kordun_ensure_packages cmake make emscripten nodejs
command -v npm >/dev/null || kordun_ensure_packages $KORDUN_WEB_NPM_PACKAGE

npm ci --no-audit --no-fund --loglevel=error
cmake --preset web >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build --preset web -j "$jobs"

page=$PWD/build/web/demon.html
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
  echo "Opening $page"
  xdg-open "$page" >/dev/null 2>&1 &
else
  echo "The page: $page (open it in any browser; build/web/site/ is the copy for a web server, installable and offline)"
fi
