#!/usr/bin/env bash
# The whole native suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset). Any report fails its test:
# the build makes every report fatal, the test preset sets the options, and
# tests/sanitizers proves both with one deliberate fault per kind.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
echo "== sanitizer suite (asan preset: ASan + UBSan) =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
