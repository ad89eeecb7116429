#!/usr/bin/env bash
# The examples stage: each of the host authors' examples in examples/ built
# as its README says and run against the library, for the closed and the
# open door. Each must print the run's known figures, and where it lets the
# library report (door closed, no display) the report on standard error must
# give the same ones. C, Free Pascal and Python load the native B_KORDUN.so;
# JavaScript loads the WebAssembly module B_KORDUN.mjs, which the web stage
# builds (and this stage builds where it has not). The C example's Windows
# build runs under Wine in the Windows suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
needed="$KORDUN_NATIVE_PACKAGES $KORDUN_EXAMPLES_PACKAGES"
module=build/web/B_KORDUN.mjs
[ -f "$module" ] || needed="$needed $KORDUN_WEB_PACKAGES"
missing=$(kordun_missing_packages $needed)
if [ -n "$missing" ] && { [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; }; then
  echo "Missing Debian packages:$missing (install them with apt-get as root)" >&2
  echo "== examples stage SKIPPED =="
  exit 0
fi
kordun_ensure_packages $needed

echo "== examples stage (C, Free Pascal, Python, JavaScript) =="
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target B_KORDUN >/dev/null
if [ ! -f "$module" ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" --target kordun_module >/dev/null
fi
library=$PWD/build/native/library/B_KORDUN.so
out=build/examples
rm -rf "$out"
mkdir -p "$out"

fail() {
  echo "examples stage: $*" >&2
  echo "== examples stage FAILED =="
  exit 1
}

# Built as examples/README.md builds them, with warnings as errors.
cc -std=c99 -Wall -Wextra -Werror -pedantic -I build/native/library/include examples/c/host.c -ldl \
  -o "$out/c-host" || fail "the C example does not build"
fpc -Mobjfpc -Sew -vew -FE"$out" -o"$out/pascal-host" examples/pascal/host.pas >"$out/fpc.log" ||
  fail "the Free Pascal example does not build:"$'\n'"$(cat "$out/fpc.log")"

declare -A run=(
  [C]="$out/c-host $library"
  [Pascal]="$out/pascal-host $library"
  [Python]="python3 -W error examples/python/host.py $library"
  [JavaScript]="node examples/javascript/host.mjs $module"
)
# door, atom difference, temperature difference x 1000 (the library's
# report's figures; tests/support/whole_runs.h holds them for every build).
cases=("0 492 508 -16 35.0236892700195" "25 513 487 26 8.14437866210938")

passed=0
for language in C Pascal Python JavaScript; do
  for case in "${cases[@]}"; do
    read -r door right left atoms temperature <<<"$case"
    expected="door $door: left $left atoms, right $right atoms
atom difference (right - left): $atoms
temperature difference x 1000: $temperature"
    # The closed door's run ends with the library's report; the open one's
    # skips it, as a batch host does.
    flag=--no-report
    [ "$door" -eq 0 ] && flag=""
    # shellcheck disable=SC2086
    DISPLAY= WAYLAND_DISPLAY= LC_ALL=C ${run[$language]} "$door" $flag >"$out/stdout" 2>"$out/stderr" ||
      fail "$language, door $door: exit $?: $(cat "$out/stderr")"
    [ "$(cat "$out/stdout")" = "$expected" ] ||
      fail "$language, door $door: printed"$'\n'"$(cat "$out/stdout")"$'\n'"instead of"$'\n'"$expected"
    report=$(cat "$out/stderr")
    if [ -z "$flag" ]; then
      grep -qF "Разность атомов $atoms" <<<"$report" && grep -qF "Разность температур $temperature" <<<"$report" ||
        fail "$language, door $door: the library's report does not give $atoms and $temperature: $report"
    elif [ -n "$report" ]; then
      fail "$language, door $door $flag: wrote to standard error: $report"
    fi
    passed=$((passed + 1))
    echo "$language, door $door: $atoms / $temperature"
  done
done
echo "$passed passed, 0 failed"
echo "== examples stage passed =="
