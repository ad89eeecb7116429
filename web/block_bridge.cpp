// What the page asks of a status block rather than keep a copy of demon's
// code for it: where the fields are, as the compiler laid out the library's
// own TStatusBlock, the report's figures (host/session), the entropy
// ledger's figures for the gas in it (host/ledger) and the window's histogram
// of its speeds (host/play), all compiled in beside the library.
#include <cstddef>
#include <cstdint>

#include "host/ledger/entropy_ledger.h"
#include "host/play/speed_histogram.h"
#include "host/session/block_figures.h"
#include "library/B_KORDUN.h"

extern "C" {

// The byte offsets of StepsLeft, LeftAtoms, RightAtoms, LeftTemperature,
// RightTemperature and Atoms, in that order, then the block's size.
const int32_t* kordun_block_layout() {
  static const int32_t layout[] = {offsetof(TStatusBlock, StepsLeft),
                                   offsetof(TStatusBlock, LeftAtoms),
                                   offsetof(TStatusBlock, RightAtoms),
                                   offsetof(TStatusBlock, LeftTemperature),
                                   offsetof(TStatusBlock, RightTemperature),
                                   offsetof(TStatusBlock, Atoms),
                                   sizeof(TStatusBlock)};
  return layout;
}

// The report's |right - left| x 1000, as demon's summary and windows show it.
double kordun_report_temperature_difference(const TStatusBlock* block) {
  return demon::ReportTemperatureDifference(*block);
}

// S/k of the gas in the block (both chambers, by where the atoms are), as
// demon's entropy ledger computes it.
double kordun_gas_entropy(const TStatusBlock* block) { return demon::GasEntropy(*block); }

// One chamber of the ledger (0 left, 1 right): its atoms, their kinetic
// energy and S/k. Valid until the next call.
const double* kordun_chamber_entropy(const TStatusBlock* block, int32_t chamber) {
  static double figures[3];
  const demon::ChamberEntropy found =
      chamber == 0 ? demon::LeftChamberEntropy(*block) : demon::RightChamberEntropy(*block);
  figures[0] = found.atoms;
  figures[1] = found.energy;
  figures[2] = found.entropy;
  return figures;
}

// S/k by which the gas falls short of itself mixed at equilibrium, as the
// information bill measures the sorting.
double kordun_equilibrium_deficit(const TStatusBlock* block) {
  return demon::EquilibriumDeficit(*block);
}

// How the speeds of one chamber's atoms (0 left, 1 right, 2 both) spread,
// as the window counts them: the number of bins, the atoms counted, then
// the atoms in each bin. Valid until the next call.
const int32_t* kordun_speed_histogram(const TStatusBlock* block, int32_t chamber) {
  using demon::play::Chamber;
  static int32_t counted[2 + demon::play::SpeedBins];
  const Chamber which = chamber == 0   ? Chamber::Left
                        : chamber == 1 ? Chamber::Right
                                       : Chamber::Whole;
  const demon::play::SpeedHistogram histogram = demon::play::HistogramOf(*block, which);
  counted[0] = demon::play::SpeedBins;
  counted[1] = histogram.atoms;
  for (int bin = 0; bin < demon::play::SpeedBins; ++bin) counted[2 + bin] = histogram.counts[bin];
  return counted;
}

}  // extern "C"
