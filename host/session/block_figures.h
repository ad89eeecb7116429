// What a status block alone tells of a run, as the library's report and
// demon's files give it. Apart from the session, so the WebAssembly module
// gives the page these very functions.
#pragma once

#include <cstdint>

#include "library/B_KORDUN.h"

namespace demon {

// The report's temperature figure for a block: |right - left| x 1000, in the
// library's own arithmetic.
double ReportTemperatureDifference(const TStatusBlock& block);

// 64-bit FNV-1a of the block's bytes: two runs with the same fingerprint
// ended in the same block.
uint64_t BlockFingerprint(const TStatusBlock& block);

}  // namespace demon
