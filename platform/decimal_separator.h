// The decimal separator of the user's locale, read without changing the
// process's own locale (a host's formatting must not shift under it).
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t DecimalSeparatorCapacity = 5;

// The one byte code page 1251 leaves unassigned, so no text of the library
// holds it: on Windows it stands for a separator 1251 cannot spell, and the
// message window puts the user's own separator, in UTF-16, in its place.
inline constexpr char SeparatorStandIn = '\x98';

// Writes the separator as code page 1251 bytes (NUL-terminated) into out, at
// least DecimalSeparatorCapacity bytes, and returns its length. Falls back
// to "." when the locale cannot be read. A separator with no 1251 form is
// SeparatorStandIn on Windows, whose window shows it intact, and "."
// elsewhere, where the report's text is all the user sees.
std::size_t UserDecimalSeparator(char* out);

}  // namespace platform
