// The WebAssembly build's libc++ has no floating-point to_chars, so the
// digits come from snprintf's %.15g, which is that format's definition:
// the same digits, byte for byte, as the native build.
#include <cstdio>

#include "platform/general_digits.h"

namespace platform {

// The module's C library has only the "C" locale, so '.' is what %g writes.
std::size_t GeneralDigits(double value, char* digits, std::size_t capacity) {
  const int written = std::snprintf(digits, capacity, "%.15g", value);
  if (written < 0) return 0;
  const auto length = static_cast<std::size_t>(written);
  return length < capacity ? length : capacity - 1;
}

}  // namespace platform
