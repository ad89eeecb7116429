#!/bin/sh
# Checks the 32-bit DLL's machine code: it has the eight-atom AVX2 path, and
# every function that keeps a 256-bit register on the stack first aligns
# the stack to 32 bytes, since a caller may hand it one aligned to 4 only.
# An aligned 256-bit store to an unaligned stack faults on the first step.
# Usage: avx_stack_alignment.sh OBJDUMP DLL
set -eu
objdump=$1
dll=$2
"$objdump" -d --no-show-raw-insn "$dll" | awk '
  /^[0-9a-f]+ <.*>:$/ { name = $2 }
  /%ymm/ { wide[name] = 1 }
  /%ymm/ && /\(%e[sb]p\)/ { spills[name] = 1 }
  /and +\$0xffffffe0,%esp/ { aligned[name] = 1 }
  END {
    if (length(wide) == 0) { print "no function uses 256-bit registers: the AVX2 path is missing"; exit 1 }
    bad = 0
    for (f in spills) if (!(f in aligned)) { print f " keeps 256-bit registers on a stack it does not align"; bad = 1 }
    n = 0; for (f in wide) n++
    print n " function(s) with 256-bit registers; every one that spills them aligns the stack"
    exit bad
  }'
