// Figures as people read them, on the command line and in both windows: in
// the chosen language's decimal separator (LocalNumber), so "2586,4" in
// German wherever demon shows it. Files keep their '.' (number_format.h).
#pragma once

#include <string>

namespace demon {

// At most `digits` significant digits, trailing zeros dropped (as %g).
std::string LocalFigure(double value, int digits);

// `decimals` digits after the separator (as %.Nf).
std::string LocalFixed(double value, int decimals);

// A change, always signed (as %+.Nf), rounded half away from zero; a change
// too small to show reads "+0.0", never "-0.0".
std::string LocalChange(double value, int decimals);

}  // namespace demon
