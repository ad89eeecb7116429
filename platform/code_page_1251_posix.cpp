#include <iconv.h>

#include <cstring>

#include "platform/code_page_1251.h"

namespace platform {

bool CodePage1251ToUtf8(const char* text, char* out, std::size_t cap) {
  out[0] = '\0';
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(text);
  std::size_t inLeft = std::strlen(text);
  char* to = out;
  std::size_t outLeft = cap - 1;
  const std::size_t converted = iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0) {
    out[0] = '\0';
    return false;
  }
  *to = '\0';
  return true;
}

}  // namespace platform
