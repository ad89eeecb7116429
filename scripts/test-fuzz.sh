#!/usr/bin/env bash
# Builds the whole tree with clang in the fuzz preset (libFuzzer, ASan and
# UBSan; warnings are errors, so this is also the clang build of every
# source), runs its test suite, then fuzzes the three exports for a bounded
# time from the committed seed corpus (tests/fuzz/corpus).
#
#   scripts/test-fuzz.sh            fuzz for 60 seconds, as CI does
#   FUZZ_SECONDS=3600 scripts/test-fuzz.sh
#
# To fuzz for as long as you like, by hand:
#   cmake --preset fuzz && cmake --build --preset fuzz --target kordun_fuzz
#   build/fuzz/tests/fuzz/kordun_fuzz -max_len=512 build/fuzz/corpus tests/fuzz/corpus
# (stop it with Ctrl-C; -max_total_time=N stops it after N seconds, -jobs=N
# runs N at once). A finding is written as build/fuzz/findings/crash-*;
# replay it with build/fuzz/tests/fuzz/kordun_fuzz <file>, and add it to
# tests/fuzz/corpus once mended so that every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
kordun_ensure_packages $KORDUN_FUZZ_PACKAGES

jobs=$(nproc)
seconds=${FUZZ_SECONDS:-60}
echo "== fuzz preset: clang build, its suite, then ${seconds} s of fuzzing =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

corpus=build/fuzz/corpus
findings=build/fuzz/findings
log=build/fuzz/fuzz.log
rm -rf "$corpus" "$findings"
mkdir -p "$corpus" "$findings"
# New inputs go to the build tree's corpus; the committed seeds stay as they are.
if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(pwd)/tests/sanitizers/lsan.supp \
  build/fuzz/tests/fuzz/kordun_fuzz -max_total_time="$seconds" -max_len=512 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" tests/fuzz/corpus >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "the fuzzer found a fault; the input is in $findings/ (full log: $log)" >&2
  exit 1
fi
grep -E "^Done|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)" "$log"
