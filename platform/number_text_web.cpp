// Numbers as text in the WebAssembly build. Its libc++ has no floating-point
// to_chars, so the general format comes from snprintf's %.15g, which is that
// format's definition: the same digits, byte for byte, as the native build.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/decimal_separator.h"
#include "platform/number_text.h"

namespace platform {

std::size_t IntegerText(int32_t value, char* out) {
  const auto result = std::to_chars(out, out + NumberTextCapacity - 1, value);
  *result.ptr = '\0';
  return static_cast<std::size_t>(result.ptr - out);
}

std::size_t FloatText(double value, char* out) {
  // The module's C library has only the "C" locale, so '.' is what %g
  // writes and the only character to replace.
  char digits[NumberTextCapacity];
  // A double's %.15g is at most 22 characters ("-1.23456789012345e-308"):
  // it always fits, and a failure writes nothing.
  const int written = std::snprintf(digits, sizeof digits, "%.15g", value);
  const std::size_t digitCount = written < 0 ? 0 : static_cast<std::size_t>(written);
  char separator[DecimalSeparatorCapacity];
  const std::size_t separatorLength = UserDecimalSeparator(separator);

  std::size_t length = 0;
  for (std::size_t i = 0; i < digitCount && i < sizeof digits - 1; ++i) {
    if (digits[i] == '.') {
      std::memcpy(out + length, separator, separatorLength);
      length += separatorLength;
    } else {
      out[length++] = digits[i];
    }
  }
  out[length] = '\0';
  return length;
}

}  // namespace platform
