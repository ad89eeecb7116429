#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/application_title.h"
#include "platform/code_page_1251.h"
#include "platform/message_window.h"

// clang's UBSan checks the type of every call through a function pointer
// with a C++ part of its run-time that a C host does not link, so the
// sanitized library could not load into one. SDL's functions, opened at run
// time, carry no type signature for it to check anyway.
#if defined(__clang__)
#define KORDUN_CALLS_SDL __attribute__((no_sanitize("function")))
#else
#define KORDUN_CALLS_SDL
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

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// SDL reaches both X11 and Wayland displays.
bool DisplayPresent() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

// SDL2 as far as the report uses it, opened when the first report is due so
// that loading the library loads no window toolkit into the host. The
// types are SDL's own ABI, stable across SDL 2.x.
constexpr std::uint32_t SdlInitVideo = 0x20;  // SDL_INIT_VIDEO
constexpr int SdlHintDefault = 0;             // SDL_HINT_DEFAULT
struct Sdl {
  std::uint32_t (*wasInit)(std::uint32_t flags);
  int (*initSubSystem)(std::uint32_t flags);
  void (*quitSubSystem)(std::uint32_t flags);
  const char* (*currentVideoDriver)();
  const char* (*getHint)(const char* name);
  int (*setHintWithPriority)(const char* name, const char* value, int priority);
  int (*showSimpleMessageBox)(std::uint32_t flags, const char* title, const char* message,
                              void* window);
  void (*resetHint)(const char* name);  // SDL 2.24 and later; may be null
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& out) {
  void* symbol = dlsym(library, name);
  // POSIX's way to turn dlsym's object pointer into a function pointer.
  std::memcpy(&out, &symbol, sizeof out);
  return symbol != nullptr;
}

// Null when SDL2 is not installed or lacks a function the box needs. By the
// versioned soname: the unversioned libSDL2.so exists only where the
// development package is installed. Once opened it stays loaded, as SDL's
// display libraries expect of a process that used them.
const Sdl* LoadSdl() {
  static const Sdl* const loaded = []() -> const Sdl* {
    static Sdl sdl;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    const bool complete = Resolve(library, "SDL_WasInit", sdl.wasInit) &&
                          Resolve(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
                          Resolve(library, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
                          Resolve(library, "SDL_GetCurrentVideoDriver", sdl.currentVideoDriver) &&
                          Resolve(library, "SDL_GetHint", sdl.getHint) &&
                          Resolve(library, "SDL_SetHintWithPriority", sdl.setHintWithPriority) &&
                          Resolve(library, "SDL_ShowSimpleMessageBox", sdl.showSimpleMessageBox);
    if (!complete) {
      dlclose(library);
      return nullptr;
    }
    Resolve(library, "SDL_ResetHint", sdl.resetHint);
    return &sdl;
  }();
  return loaded;
}

// SDL falls back to drivers that draw nowhere; a box on one of them would
// wait for a click nobody can give. They count only when the user chose one.
bool DrawsOnAScreen(const char* driver) {
  if (driver == nullptr) return false;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 ||
                         std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
  if (!invisible) return true;
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  return chosen != nullptr && std::strstr(chosen, driver) != nullptr;
}

// Whether SDL's video starts on a screen: a DISPLAY naming no reachable
// server fails here, before any box. Started and stopped again at once:
// SDL's box needs no running video, and starting it anew after a box can
// fail (SDL then falls back to its offscreen driver), so the box itself
// runs without it.
KORDUN_CALLS_SDL bool ProbeVideo(const Sdl& sdl) {
  constexpr const char* NoSignalHandlers = "SDL_NO_SIGNAL_HANDLERS";
  // Starting SDL's events would catch the host's Ctrl-C meanwhile.
  const bool hintSet = sdl.getHint(NoSignalHandlers) == nullptr &&
                       sdl.setHintWithPriority(NoSignalHandlers, "1", SdlHintDefault) != 0;
  bool usable = false;
  if (sdl.initSubSystem(SdlInitVideo) == 0) {
    usable = DrawsOnAScreen(sdl.currentVideoDriver());
    sdl.quitSubSystem(SdlInitVideo);
  }
  if (hintSet && sdl.resetHint != nullptr) sdl.resetHint(NoSignalHandlers);
  return usable;
}

// The environment a verdict was reached in; a report is shown again on
// every later call, and each would otherwise start SDL's video anew.
constexpr std::size_t SettingCapacity = 256;
struct DisplaySettings {
  char values[3][SettingCapacity];  // DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER
};

// False when a setting is too long to remember.
bool CurrentSettings(DisplaySettings& settings) {
  constexpr const char* Names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  for (std::size_t i = 0; i < 3; ++i) {
    const char* value = std::getenv(Names[i]);
    if (value == nullptr) value = "";
    if (std::strlen(value) >= SettingCapacity) return false;
    std::strcpy(settings.values[i], value);
  }
  return true;
}

KORDUN_CALLS_SDL bool UsableDisplay(const Sdl& sdl) {
  // A host that runs SDL's video itself (demon's window does) has chosen
  // its driver, and keeps its video as it is.
  if (sdl.wasInit(SdlInitVideo) != 0) return DrawsOnAScreen(sdl.currentVideoDriver());
  static DisplaySettings probed;  // where the verdict below was reached
  static bool known = false;      // whether a verdict was reached
  static bool usable = false;     // the verdict
  DisplaySettings now{};          // zeroed: compared whole, bytes after each NUL too
  if (!CurrentSettings(now)) return ProbeVideo(sdl);
  if (!known || std::memcmp(&now, &probed, sizeof now) != 0) {
    usable = ProbeVideo(sdl);
    probed = now;
    known = true;
  }
  return usable;
}

}  // namespace

KORDUN_CALLS_SDL bool ShowMessageWindow(const char* cp1251Text) {
  char caption[ApplicationTitleCapacity];
  ApplicationTitle(caption);
  char text[TextCapacity];
  if (!CodePage1251ToUtf8(cp1251Text, text, sizeof text)) return false;

  // Without SDL2, or when its box fails (as it does under a bare X server
  // without fonts), the text still reaches the user on standard error.
  if (DisplayPresent()) {
    const Sdl* sdl = LoadSdl();
    if (sdl != nullptr && UsableDisplay(*sdl) &&
        sdl->showSimpleMessageBox(0, caption, text, nullptr) == 0)
      return true;
  }
  return ShowOnStandardError(caption, text);
}

}  // namespace platform
