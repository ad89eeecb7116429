#include <windows.h>

#include "platform/application_title.h"
#include "platform/decimal_separator.h"
#include "platform/message_window.h"

namespace platform {
namespace {

// Large enough for every text the library shows, with room to spare.
constexpr int TextCapacity = 1024;
constexpr UINT CodePage1251 = 1251;

// The user's decimal separator as UTF-16, for the stand-in 1251 cannot
// spell otherwise; "." when the locale cannot be read.
int WideSeparator(wchar_t* out, int capacity) {
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, out, capacity);
  if (length > 1) return length - 1;
  out[0] = L'.';
  return 1;
}

// The 1251 text in UTF-16, every separator stand-in replaced by the user's
// separator. False when it does not fit.
bool WideText(const char* cp1251Text, wchar_t* out) {
  wchar_t separator[4];
  int separatorLength = 0;
  int length = 0;
  const char* piece = cp1251Text;
  for (;;) {
    const char* end = piece;
    while (*end != '\0' && *end != SeparatorStandIn) ++end;
    const int bytes = static_cast<int>(end - piece);
    if (bytes > 0) {
      // A room of 0 would ask only for the size needed, writing nothing.
      if (length >= TextCapacity - 1) return false;
      const int converted = MultiByteToWideChar(CodePage1251, 0, piece, bytes, out + length,
                                                TextCapacity - 1 - length);
      if (converted == 0) return false;
      length += converted;
    }
    if (*end == '\0') break;
    if (separatorLength == 0) separatorLength = WideSeparator(separator, 4);
    if (length + separatorLength > TextCapacity - 1) return false;
    for (int i = 0; i < separatorLength; ++i) out[length++] = separator[i];
    piece = end + 1;
  }
  out[length] = L'\0';
  return true;
}

}  // namespace

bool ShowMessageWindow(const char* cp1251Text) {
  // The texts are 1251 bytes; shown through the wide call they read right
  // under every system code page, not only a Cyrillic one.
  wchar_t text[TextCapacity];
  if (!WideText(cp1251Text, text)) return false;
  wchar_t caption[ApplicationTitleCapacity];
  ApplicationTitle(caption);
  // No owner window: the box belongs to the host's calling thread, whose
  // windows MB_TASKMODAL disables until it is closed.
  return MessageBoxW(nullptr, text, caption, MB_OK | MB_TASKMODAL) != 0;
}

}  // namespace platform
