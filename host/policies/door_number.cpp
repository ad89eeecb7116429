#include "host/policies/door_number.h"

#include <charconv>

namespace demon {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<uint8_t> ParseDoor(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

std::string WhyNotADoor(std::string_view text) {
  const std::string quoted = "'" + std::string(text) + "'";
  if (text.empty()) return "a door is missing";
  if (!AllDigits(text)) return quoted + " is not a door half-width (a whole number 0..255)";
  return quoted + " is out of range: a door half-width is 0..255";
}

}  // namespace demon
