#include "host/session/block_figures.h"

#include <cmath>
#include <cstddef>

namespace demon {

uint64_t BlockFingerprint(const TStatusBlock& block) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < sizeof block; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

double ReportTemperatureDifference(const TStatusBlock& block) {
  // The report's own arithmetic: the difference of the two singles taken in
  // double precision, then scaled.
  return std::fabs(static_cast<double>(block.RightTemperature) -
                   static_cast<double>(block.LeftTemperature)) *
         static_cast<double>(KORDUN_REPORT_SCALE);
}

}  // namespace demon
