// Numbers as demon writes them into files: the shortest text that reads back
// as the same value, with a '.' whatever the user's locale, so files made on
// one machine read the same on another.
#pragma once

#include <string>

namespace demon {

std::string ShortestText(float value);
std::string ShortestText(double value);

// At most `digits` significant digits, trailing zeros dropped (as %g).
std::string GeneralText(double value, int digits);

// Exactly `decimals` digits after the point (as %.Nf).
std::string FixedText(double value, int decimals);

}  // namespace demon
