#include "platform/number_text.h"

#include <charconv>
#include <cstring>

#include "platform/decimal_separator.h"

namespace platform {

std::size_t IntegerText(int32_t value, char* out) {
  const auto result = std::to_chars(out, out + NumberTextCapacity - 1, value);
  *result.ptr = '\0';
  return static_cast<std::size_t>(result.ptr - out);
}

std::size_t FloatText(double value, char* out) {
  // to_chars never looks at the process's locale, so '.' is always what
  // it writes and the only character to replace.
  char digits[NumberTextCapacity];
  const auto result =
      std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::general, 15);
  char separator[DecimalSeparatorCapacity];
  const std::size_t separatorLength = UserDecimalSeparator(separator);

  std::size_t length = 0;
  for (const char* p = digits; p != result.ptr; ++p) {
    if (*p == '.') {
      std::memcpy(out + length, separator, separatorLength);
      length += separatorLength;
    } else {
      out[length++] = *p;
    }
  }
  out[length] = '\0';
  return length;
}

}  // namespace platform
