#include "host/policies/door_number.h"

#include <charconv>

#include "host/language/text.h"

namespace demon {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The text as a message quotes it: a script may hold any bytes, and a line
// of it may be megabytes long, so the quote shows printable ASCII as it is,
// every other byte as \xHH, and no more than the first 40 bytes.
std::string Quoted(std::string_view text) {
  constexpr std::size_t Shown = 40;
  constexpr char Hex[] = "0123456789abcdef";
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < Shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      quoted += static_cast<char>(c);
    } else {
      quoted += "\\x";
      quoted += Hex[c >> 4];
      quoted += Hex[c & 15];
    }
  }
  quoted += text.size() > Shown ? "'... (" + std::to_string(text.size()) + " bytes)" : "'";
  return quoted;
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
  const std::string quoted = Quoted(text);
  if (text.empty()) return Tr("a door is missing");
  if (!AllDigits(text))
    return Format(Tr("{text} is not a door half-width (a whole number 0..255)"),
                  {{"text", quoted}});
  return Format(Tr("{text} is out of range: a door half-width is 0..255"), {{"text", quoted}});
}

}  // namespace demon
