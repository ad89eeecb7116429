#include <windows.h>

#include "platform/application_title.h"
#include "platform/message_window.h"

namespace platform {
namespace {

// Large enough for every text the library shows, with room to spare.
constexpr int TextCapacity = 1024;
constexpr UINT CodePage1251 = 1251;

}  // namespace

bool ShowMessageWindow(const char* cp1251Text) {
  // The texts are 1251 bytes; shown through the wide call they read right
  // under every system code page, not only a Cyrillic one.
  wchar_t text[TextCapacity];
  if (MultiByteToWideChar(CodePage1251, 0, cp1251Text, -1, text, TextCapacity) == 0) return false;
  wchar_t caption[ApplicationTitleCapacity];
  ApplicationTitle(caption);
  // No owner window: the box belongs to the host's calling thread, whose
  // windows MB_TASKMODAL disables until it is closed.
  return MessageBoxW(nullptr, text, caption, MB_OK | MB_TASKMODAL) != 0;
}

}  // namespace platform
