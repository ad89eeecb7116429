// Numbers as the user reads them, as code page 1251 text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Enough room for any text the two functions below write, with its NUL.
inline constexpr std::size_t NumberTextCapacity = 48;

// Decimal, with a leading '-' when negative. Writes a NUL-terminated text
// into out (at least NumberTextCapacity bytes) and returns its length.
std::size_t IntegerText(int32_t value, char* out);

// General format with at most 15 significant digits: trailing zeros after
// the separator dropped, no separator for a whole number ("0" for zero),
// and the user's decimal separator in place of '.'. Same contract as above.
std::size_t FloatText(double value, char* out);

}  // namespace platform
