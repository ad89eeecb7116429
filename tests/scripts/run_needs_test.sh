#!/usr/bin/env bash
# ./run needs only what playing needs: its package list holds none of the
# test-only packages, it installs that list alone, and the `play` preset
# configures with the test and benchmark packages out of reach.
# Usage: run_needs_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1
scratch=$2
source "$source_dir/scripts/packages.sh"

status=0
for package in $KORDUN_TEST_PACKAGES; do
  if grep -qw -- "$package" <<<"$KORDUN_RUN_PACKAGES"; then
    echo "KORDUN_RUN_PACKAGES holds the test package $package" >&2
    status=1
  fi
done
for package in libgtest-dev libbenchmark-dev xvfb libxml2-utils locales; do
  grep -qw -- "$package" <<<"$KORDUN_TEST_PACKAGES" || {
    echo "$package is not in KORDUN_TEST_PACKAGES" >&2
    status=1
  }
done
grep -q 'kordun_ensure_packages \$KORDUN_RUN_PACKAGES' "$source_dir/run" || {
  echo "./run does not install KORDUN_RUN_PACKAGES" >&2
  status=1
}
grep -q 'kordun_ensure_packages \$KORDUN_NATIVE_PACKAGES' "$source_dir/run" && {
  echo "./run installs the test packages" >&2
  status=1
}
if grep -qE '^[^#]*cmake --build[^#]*>/dev/null' "$source_dir/run"; then
  echo "./run hides the build's progress" >&2
  status=1
fi

# GoogleTest and Google Benchmark made unfindable: the play preset still
# configures, so nothing it builds asks for them.
rm -rf "$scratch"
(cd "$source_dir" && cmake --preset play -B "$scratch" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DKORDUN_XMLLINT=KORDUN_XMLLINT-NOTFOUND >/dev/null) || {
  echo "the play preset does not configure without the test packages" >&2
  status=1
}
grep -q '^KORDUN_BUILD_TESTS:BOOL=OFF' "$scratch/CMakeCache.txt" || { echo "play builds the tests" >&2; status=1; }
grep -q '^KORDUN_BUILD_BENCHMARKS:BOOL=OFF' "$scratch/CMakeCache.txt" || {
  echo "play builds the benchmarks" >&2
  status=1
}
rm -rf "$scratch"
exit $status
