#include "host/output/local_figures.h"

#include <cmath>

#include "host/language/text.h"
#include "host/output/number_format.h"

namespace demon {

std::string LocalFigure(double value, int digits) {
  return LocalNumber(GeneralText(value, digits));
}

std::string LocalFixed(double value, int decimals) {
  return LocalNumber(FixedText(value, decimals));
}

std::string LocalChange(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // + 0.0 turns a rounded -0.0 into 0.0, which takes the "+".
  const double rounded = std::round(value * scale) / scale + 0.0;
  const std::string text = FixedText(rounded, decimals);
  return LocalNumber(rounded < 0.0 ? text : "+" + text);
}

}  // namespace demon
