#include "host/output/summary_text.h"

#include "host/output/number_format.h"

namespace demon {

std::string SummaryText(const RunSummary& summary) {
  std::string text = "policy " + summary.policy + ", " + std::to_string(summary.calls) + " calls\n";
  text += "left chamber:  " + std::to_string(summary.leftAtoms) + " atoms, temperature " +
          GeneralText(summary.leftTemperature, 9) + "\n";
  text += "right chamber: " + std::to_string(summary.rightAtoms) + " atoms, temperature " +
          GeneralText(summary.rightTemperature, 9) + "\n";
  text += "atom difference (right - left): " + std::to_string(summary.atomDifference) + "\n";
  // 15 digits, as the library's report writes it.
  text += "temperature difference |right - left| x 1000: " +
          GeneralText(summary.temperatureDifference, 15) + "\n";
  text += "entropy change of the gas: dS/k = " + GeneralText(summary.entropyChange, 6) +
          " (ideal-gas estimate: the atoms never collide)\n";
  if (summary.entropyChange < 0.0)
    text += "least information the demon recorded: " + GeneralText(summary.informationBits, 6) +
            " bits\n";
  else
    text += "least information the demon recorded: none (the entropy did not fall)\n";
  return text;
}

}  // namespace demon
