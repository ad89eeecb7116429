#include "host/output/number_format.h"

#include <charconv>

namespace demon {
namespace {

template <typename Number, typename... Format>
std::string ToText(Number value, Format... format) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string ShortestText(float value) { return ToText(value); }
std::string ShortestText(double value) { return ToText(value); }
std::string GeneralText(double value, int digits) {
  return ToText(value, std::chars_format::general, digits);
}
std::string FixedText(double value, int decimals) {
  return ToText(value, std::chars_format::fixed, decimals);
}

}  // namespace demon
