#include "platform/general_digits.h"

#include <charconv>

namespace platform {

// to_chars never looks at the process's locale, so '.' is always what it
// writes.
std::size_t GeneralDigits(double value, char* digits, std::size_t capacity) {
  const auto result =
      std::to_chars(digits, digits + capacity, value, std::chars_format::general, 15);
  return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - digits) : 0;
}

}  // namespace platform
