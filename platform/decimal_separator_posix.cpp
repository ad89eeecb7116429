#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/decimal_separator.h"

namespace platform {
namespace {

std::size_t Fallback(char* out) {
  out[0] = '.';
  out[1] = '\0';
  return 1;
}

// The separator comes in the locale's own codeset; the report is 1251 text.
std::size_t ToCodePage1251(const char* text, const char* codeset, char* out) {
  iconv_t converter = iconv_open("CP1251", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char* in = const_cast<char*>(text);
  std::size_t inLeft = std::strlen(text);
  char* to = out;
  std::size_t outLeft = DecimalSeparatorCapacity - 1;
  const std::size_t converted = iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
  *to = '\0';
  return static_cast<std::size_t>(to - out);
}

}  // namespace

std::size_t UserDecimalSeparator(char* out) {
  // "" asks for the user's choice from LC_ALL, LC_NUMERIC and LANG.
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return Fallback(out);

  const char* separator = nl_langinfo_l(RADIXCHAR, user);
  const char* codeset = nl_langinfo_l(CODESET, user);
  std::size_t length = 0;
  if (separator != nullptr && separator[0] != '\0') {
    if (static_cast<unsigned char>(separator[0]) < 0x80 && separator[1] == '\0') {
      out[0] = separator[0];
      out[1] = '\0';
      length = 1;
    } else if (codeset != nullptr) {
      length = ToCodePage1251(separator, codeset, out);
    }
  }
  freelocale(user);
  return length == 0 ? Fallback(out) : length;
}

}  // namespace platform
