#!/usr/bin/env bash
# The library-level tests (tests/library: the built B_KORDUN.so through the
# system's loader) under valgrind's memcheck. Fails on any invalid access,
# any read of uninitialised memory and any lost memory. The test host keeps
# every block it is handed, as a host may, so the blocks the library never
# frees show as still reachable; of those, every allocation the library's
# own code makes must be a 16,020-byte status block.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
kordun_ensure_packages $KORDUN_MEMCHECK_PACKAGES

jobs=$(nproc)
source_dir=$(pwd)
build=build/native
logs=$build/memcheck
echo "== memcheck: library tests under valgrind =="
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
rm -rf "$logs"
mkdir -p "$logs"

# Reads a memcheck log; prints the status blocks' figures and fails if an
# allocation made by the library's own code is anything but a status block.
# The block's allocation is recognised by where it comes from: malloc called
# from the library's code on the way from M_BEGIN (the heap's one-line
# function may be a tail call and then leaves no frame of its own).
check_log() {
  awk -v ours="[(]$source_dir/(library|simulation|platform)/" '
    function flush() {
      if (!inRecord) return
      if (originIsOurs && throughBegin) {
        blockBytes += bytes; blockCount += count
        if (bytes != 16020 * count) bad = bad "\n  " bytes " bytes in " count " blocks from M_BEGIN"
        if (kind != "still reachable") bad = bad "\n  a status block is " kind
      } else if (originIsOurs) {
        bad = bad "\n  " bytes " bytes " kind " allocated by the library in " origin
      } else if (kind == "still reachable") {
        otherBytes += bytes; otherCount += count
      }
      inRecord = 0
    }
    {
      line = $0
      sub(/^==[0-9]+== ?/, "", line)
    }
    line ~ / bytes in [0-9,]+ blocks are .* in loss record / {
      flush()
      split(line, words, " ")
      bytes = words[1]; gsub(/,/, "", bytes); bytes += 0
      count = words[4]; gsub(/,/, "", count); count += 0
      kind = line; sub(/^.* blocks are /, "", kind); sub(/ in loss record.*$/, "", kind)
      inRecord = 1; origin = ""; originIsOurs = 0; throughBegin = 0
      next
    }
    inRecord && line ~ /^ *(at|by) 0x/ {
      frame = line; sub(/^ *(at|by) 0x[0-9A-Fa-f]+: /, "", frame)
      if (frame ~ /^M_BEGIN /) throughBegin = 1
      if (origin != "") next
      if (frame ~ /^(malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc|operator new)/) next
      origin = frame
      if (frame ~ ours) originIsOurs = 1
      next
    }
    inRecord && line == "" { flush() }
    END {
      flush()
      printf "  status blocks still reachable: %d bytes in %d blocks", blockBytes, blockCount
      if (blockCount > 0) printf " (%d bytes each)", blockBytes / blockCount
      printf "; other still reachable (run time, loader): %d bytes in %d blocks\n", otherBytes, otherCount
      if (bad != "") { print "  memory the library keeps beyond its status blocks:" bad; exit 1 }
    }
  ' "$1"
}

status=0
for program in "$build"/tests/library/kordun_*test*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  log=$logs/$name.log
  echo "-- $name"
  if ! valgrind --tool=memcheck --error-exitcode=1 --track-origins=yes \
    --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
    --fullpath-after= --num-callers=40 --log-file="$log" \
    "$program" --gtest_brief=1 >"$logs/$name.out" 2>&1; then
    echo "  memcheck reported errors or the tests failed; see $log and $logs/$name.out" >&2
    grep -E "ERROR SUMMARY|Invalid|uninitialised|definitely lost|indirectly lost|possibly lost" "$log" >&2 || true
    tail -n 20 "$logs/$name.out" >&2
    status=1
    continue
  fi
  grep -E "ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== /  /'
  check_log "$log" || status=1
done
exit $status
