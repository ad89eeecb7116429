#include <windows.h>

#include "platform/decimal_separator.h"

namespace platform {
namespace {

constexpr UINT CodePage1251 = 1251;

std::size_t Fallback(char* out) {
  out[0] = '.';
  out[1] = '\0';
  return 1;
}

}  // namespace

std::size_t UserDecimalSeparator(char* out) {
  // The user's choice in the regional settings, which may differ from the
  // locale's own default; at most three characters and the NUL.
  wchar_t separator[4];
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) <= 1) return Fallback(out);
  BOOL lost = FALSE;
  const int bytes = WideCharToMultiByte(CodePage1251, WC_NO_BEST_FIT_CHARS, separator, -1, out,
                                        static_cast<int>(DecimalSeparatorCapacity), nullptr, &lost);
  if (bytes <= 1 && !lost) return Fallback(out);
  // A separator 1251 cannot spell would come out as '?': the window puts
  // the real one in place of the stand-in instead.
  if (lost || bytes <= 1) {
    out[0] = SeparatorStandIn;
    out[1] = '\0';
    return 1;
  }
  return static_cast<std::size_t>(bytes - 1);
}

}  // namespace platform
