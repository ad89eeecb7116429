#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/application_title.h"
#include "platform/code_page_1251.h"
#include "platform/message_window.h"

#if KORDUN_HAVE_SDL2
#include <SDL2/SDL.h>
#endif

namespace platform {
namespace {

// Large enough for every text the library shows, with room to spare.
constexpr std::size_t TextCapacity = 1024;

bool WriteAll(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return false;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// Without a window the text goes to standard error: the caption in brackets
// on a line of its own, then the text with its CR LF breaks made plain LF.
bool ShowOnStandardError(const char* caption, const char* utf8Text) {
  char out[ApplicationTitleCapacity + TextCapacity + 8];
  std::size_t length = 0;
  out[length++] = '[';
  const std::size_t captionLength = std::strlen(caption);
  std::memcpy(out + length, caption, captionLength);
  length += captionLength;
  out[length++] = ']';
  out[length++] = '\n';
  for (const char* p = utf8Text; *p != '\0'; ++p) {
    if (p[0] == '\r' && p[1] == '\n') continue;
    out[length++] = *p;
  }
  if (out[length - 1] != '\n') out[length++] = '\n';
  return WriteAll(out, length);
}

#if KORDUN_HAVE_SDL2
bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}
#endif

}  // namespace

bool ShowMessageWindow(const char* cp1251Text) {
  char caption[ApplicationTitleCapacity];
  ApplicationTitle(caption);
  char text[TextCapacity];
  if (!CodePage1251ToUtf8(cp1251Text, text, sizeof text)) return false;

#if KORDUN_HAVE_SDL2
  // SDL's box can fail even with a display (a bare X server without fonts);
  // the text then still reaches the user on standard error.
  if (DisplayPresent() && SDL_ShowSimpleMessageBox(0, caption, text, nullptr) == 0) return true;
#endif
  return ShowOnStandardError(caption, text);
}

}  // namespace platform
