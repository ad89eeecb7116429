#!/usr/bin/env bash
# Usage: expect_report.sh PATTERN COMMAND...
# Passes when COMMAND fails and its output contains PATTERN (a sanitizer's
# report), fails when it succeeds or fails some other way.
set -uo pipefail
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
  echo "$* exited 0: the fault went unreported" >&2
  echo "$output" >&2
  exit 1
fi
if ! grep -qF -- "$pattern" <<<"$output"; then
  echo "$* failed ($status) without a report containing '$pattern':" >&2
  echo "$output" >&2
  exit 1
fi
echo "$* failed ($status) with the expected report: $pattern"
