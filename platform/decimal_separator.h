// The decimal separator of the user's locale, read without changing the
// process's own locale (a host's formatting must not shift under it).
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t DecimalSeparatorCapacity = 5;

// Writes the separator as code page 1251 bytes (NUL-terminated) into out, at
// least DecimalSeparatorCapacity bytes, and returns its length. Falls back
// to "." when the locale cannot be read or its separator has no 1251 form.
std::size_t UserDecimalSeparator(char* out);

}  // namespace platform
