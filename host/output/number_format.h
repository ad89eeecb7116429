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

// The same texts from the C library's printf and strtod, for the builds
// whose C++ library has no floating-point std::to_chars (emscripten's): the
// page's module writes its numbers with these. Equal to the functions above
// where the C library rounds correctly both ways, as glibc and musl do;
// Windows' does not at the ends of the range, so demon.exe uses to_chars.
namespace printed {

std::string ShortestText(float value);
std::string ShortestText(double value);
std::string GeneralText(double value, int digits);
std::string FixedText(double value, int decimals);

}  // namespace printed

}  // namespace demon
