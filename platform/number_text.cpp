#include "platform/number_text.h"

#include <charconv>
#include <cstring>

#include "platform/decimal_separator.h"
#include "platform/general_digits.h"

namespace platform {

std::size_t IntegerText(int32_t value, char* out) {
  const auto result = std::to_chars(out, out + NumberTextCapacity - 1, value);
  *result.ptr = '\0';
  return static_cast<std::size_t>(result.ptr - out);
}

std::size_t FloatText(double value, char* out) {
  char digits[NumberTextCapacity];
  const std::size_t digitCount = GeneralDigits(value, digits, sizeof digits - 1);
  char separator[DecimalSeparatorCapacity];
  const std::size_t separatorLength = UserDecimalSeparator(separator);

  std::size_t length = 0;
  for (std::size_t i = 0; i < digitCount; ++i) {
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
