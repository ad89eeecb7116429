#include "host/output/summary_text.h"

#include "host/language/text.h"
#include "host/output/local_figures.h"

namespace demon {

namespace {

std::string Count(long value) { return std::to_string(value); }

}  // namespace

std::string SummaryText(const RunSummary& summary) {
  const auto calls = static_cast<unsigned long>(summary.calls);
  std::string text =
      Format(TrN("policy {policy}, {calls} call\n", "policy {policy}, {calls} calls\n", calls),
             {{"policy", summary.policy}, {"calls", Count(summary.calls)}});
  const auto leftAtoms = static_cast<unsigned long>(summary.leftAtoms);
  text += Format(TrN("left chamber:  {atoms} atom, temperature {temperature}\n",
                     "left chamber:  {atoms} atoms, temperature {temperature}\n", leftAtoms),
                 {{"atoms", Count(summary.leftAtoms)},
                  {"temperature", LocalFigure(summary.leftTemperature, 9)}});
  const auto rightAtoms = static_cast<unsigned long>(summary.rightAtoms);
  text += Format(TrN("right chamber: {atoms} atom, temperature {temperature}\n",
                     "right chamber: {atoms} atoms, temperature {temperature}\n", rightAtoms),
                 {{"atoms", Count(summary.rightAtoms)},
                  {"temperature", LocalFigure(summary.rightTemperature, 9)}});
  text += Format(Tr("atom difference (right - left): {difference}\n"),
                 {{"difference", Count(summary.atomDifference)}});
  // 15 digits, as the library's report writes it.
  text += Format(Tr("temperature difference |right - left| x 1000: {difference}\n"),
                 {{"difference", LocalFigure(summary.temperatureDifference, 15)}});
  text += Format(Tr("entropy change of the gas: dS/k = {change} (ideal-gas estimate: the atoms "
                    "never collide)\n"),
                 {{"change", LocalFigure(summary.entropyChange, 6)}});
  if (summary.entropyChange < 0.0)
    text += Format(Tr("least information the demon recorded: {bits} bits\n"),
                   {{"bits", LocalFigure(summary.informationBits, 6)}});
  else
    text += Tr("least information the demon recorded: none (the entropy did not fall)\n");
  return text;
}

}  // namespace demon
