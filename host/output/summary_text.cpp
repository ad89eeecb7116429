#include "host/output/summary_text.h"

#include "host/language/localized.h"
#include "host/output/number_format.h"

namespace demon {

std::string SummaryText(const RunSummary& summary) {
  const std::string atoms = Localized(" atoms, temperature ", " атомов, температура ");
  std::string text = Localized("policy ", "политика ") + summary.policy + ", " +
                     std::to_string(summary.calls) + Localized(" calls\n", " вызовов\n");
  text += Localized("left chamber:  ", "левая камера:  ") + std::to_string(summary.leftAtoms) +
          atoms + GeneralText(summary.leftTemperature, 9) + "\n";
  text += Localized("right chamber: ", "правая камера: ") + std::to_string(summary.rightAtoms) +
          atoms + GeneralText(summary.rightTemperature, 9) + "\n";
  text += Localized("atom difference (right - left): ", "разность атомов (справа - слева): ") +
          std::to_string(summary.atomDifference) + "\n";
  // 15 digits, as the library's report writes it.
  text += Localized("temperature difference |right - left| x 1000: ",
                    "разность температур |справа - слева| x 1000: ") +
          GeneralText(summary.temperatureDifference, 15) + "\n";
  text += Localized("entropy change of the gas: dS/k = ", "изменение энтропии газа: dS/k = ") +
          GeneralText(summary.entropyChange, 6) +
          Localized(" (ideal-gas estimate: the atoms never collide)\n",
                    " (оценка для идеального газа: атомы не сталкиваются)\n");
  if (summary.entropyChange < 0.0)
    text += Localized("least information the demon recorded: ",
                      "наименьшая информация, записанная демоном: ") +
            GeneralText(summary.informationBits, 6) + Localized(" bits\n", " бит\n");
  else
    text += Localized("least information the demon recorded: none (the entropy did not fall)\n",
                      "наименьшая информация, записанная демоном: нет (энтропия не упала)\n");
  return text;
}

}  // namespace demon
