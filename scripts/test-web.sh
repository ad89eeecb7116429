#!/usr/bin/env bash
# The web stage: the library built as a WebAssembly module with Debian's
# emscripten, and the page around it. node's test runner checks the module
# against the native library (every call's block, the report, the policies)
# and the page's own logic; then puppeteer-core drives Debian's chromium,
# headless, on build/web/demon.html opened from disk, and on the hosted copy
# (build/web/site/) served from localhost by the test itself. Installs what it
# needs as root: the Debian packages, and the page's npm packages from
# package-lock.json (npm ci); skipped, with the packages named, where they
# are missing and cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
needed="$KORDUN_NATIVE_PACKAGES $KORDUN_WEB_PACKAGES"
command -v npm >/dev/null || needed="$needed $KORDUN_WEB_NPM_PACKAGE"
missing=$(kordun_missing_packages $needed)
if [ -n "$missing" ] && { [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; }; then
  echo "Missing Debian packages:$missing (install them with apt-get as root)" >&2
  echo "== web stage SKIPPED =="
  exit 0
fi
kordun_ensure_packages $needed

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
echo "== web stage (emscripten, node, chromium) =="
npm ci --no-audit --no-fund --loglevel=error
# The planner module's SAT solver, CaDiCaL, built from its sources.
scripts/solver-sources.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# The native side of every comparison: the library and demon, a small host
# that prints the block's fingerprint after every call, and the window's
# speed colours.
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target demon demon_library
mkdir -p build/web-test
cc -std=c11 -O2 -Wall -Wextra -Werror -I. tests/web/native_fingerprints.c -ldl \
  -o build/web-test/native_fingerprints
c++ -std=c++20 -O2 -Wall -Wextra -Werror -I. tests/web/native_colours.cpp host/play/colour_scale.cpp \
  -o build/web-test/native_colours

export KORDUN_WEB_MODULE=$PWD/build/web/B_KORDUN.mjs
export KORDUN_WEB_PLANNER_MODULE=$PWD/build/web/demon_planner.mjs
export KORDUN_WEB_PLANNER_WORKER=$PWD/build/web/demon_planner_worker.mjs
export KORDUN_WEB_SCALAR_MODULE=$PWD/build/web/B_KORDUN_scalar.mjs
export KORDUN_WEB_PAGE=$PWD/build/web/demon.html
export KORDUN_WEB_SITE=$PWD/build/web/site
export KORDUN_NATIVE_LIBRARY=$PWD/build/native/host/B_KORDUN.so
export KORDUN_DEMON=$PWD/build/native/host/demon
export KORDUN_NATIVE_FINGERPRINTS=$PWD/build/web-test/native_fingerprints
export KORDUN_NATIVE_COLOURS=$PWD/build/web-test/native_colours
export KORDUN_SCREENSHOTS=$PWD/build/web-test/screenshots
export KORDUN_WEB_CATALOGS=$PWD/build/web/catalogs.mjs
export KORDUN_WEB_CHAMBER=$PWD/build/web/chamber.mjs
node --import ./tests/web/register_catalogs.mjs --test --test-concurrency=1 tests/web/ || { echo "== web stage FAILED =="; exit 1; }
echo "== web stage passed; page: build/web/demon.html, screenshots: build/web-test/screenshots =="
