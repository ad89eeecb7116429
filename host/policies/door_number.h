// Door half-widths written as text, as policies and scripts take them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace demon {

// A door written in decimal, 0..255 (what M_RAB takes), with no sign, space
// or other character around it.
std::optional<uint8_t> ParseDoor(std::string_view text);

// Why text is not a door, for messages: "'300' is above 255", ...
std::string WhyNotADoor(std::string_view text);

}  // namespace demon
