#include "host/play/speed_histogram.h"

#include <algorithm>
#include <cmath>

#include "host/play/colour_scale.h"

namespace demon::play {

SpeedHistogram HistogramOf(const TStatusBlock& block, Chamber chamber) {
  SpeedHistogram histogram;
  std::array<int, SpeedBins>& counts = histogram.counts;
  for (const TAtom& atom : block.Atoms) {
    const bool right = atom.X > KORDUN_PARTITION_X;
    if ((chamber == Chamber::Left && right) || (chamber == Chamber::Right && !right)) continue;
    const double speed = std::fabs(static_cast<double>(atom.VX)) + std::fabs(atom.VY);
    const int bin = static_cast<int>(std::floor((speed - SlowestSpeed) / SpeedBinWidth));
    ++counts[static_cast<std::size_t>(std::clamp(bin, 0, SpeedBins - 1))];
    ++histogram.atoms;
  }
  if (histogram.atoms == 0) return histogram;
  for (std::size_t i = 0; i < counts.size(); ++i)
    histogram.share[i] = static_cast<float>(counts[i]) / static_cast<float>(histogram.atoms);
  return histogram;
}

}  // namespace demon::play
