// The stand-in for SDL2 (fake_sdl.h). Only the functions the library's
// report resolves; built once more without the message box, as an SDL2 too
// old or broken to use.
#include "tests/library/fake_sdl.h"

#include <cstring>
#include <string>

// C linkage keeps the plain names dlsym looks up; default visibility exports them even from a
// build that hides symbols.
#define FAKE_SDL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::uint32_t InitVideo = 0x20;
FakeSdlBehaviour behaviour{0, "x11", 0};
FakeSdlCalls calls{};
std::uint32_t initialised = 0;  // subsystems up, as SDL_WasInit reports them
std::string signalHint;         // SDL_NO_SIGNAL_HANDLERS as set, empty when unset

// Cuts the text to fit and always terminates it; strncpy alone leaves a full buffer unterminated.
// Without the message box nothing calls this, hence maybe_unused.
[[maybe_unused]] void Copy(char* out, std::size_t capacity, const char* text) {
  std::strncpy(out, text != nullptr ? text : "(null)", capacity - 1);
  out[capacity - 1] = '\0';
}

}  // namespace

FAKE_SDL_EXPORT void FakeSdlReset(FakeSdlBehaviour wanted) {
  behaviour = wanted;
  calls = FakeSdlCalls{};
  initialised = 0;
  signalHint.clear();
}

FAKE_SDL_EXPORT const FakeSdlCalls* FakeSdlRecorded() { return &calls; }

FAKE_SDL_EXPORT std::uint32_t SDL_WasInit(std::uint32_t flags) { return initialised & flags; }

FAKE_SDL_EXPORT int SDL_InitSubSystem(std::uint32_t flags) {
  if ((flags & InitVideo) == 0) return 0;
  ++calls.inits;
  // A refused init is still counted but leaves the video bit down, so SDL_GetCurrentVideoDriver
  // keeps returning null.
  if (behaviour.initResult != 0) return behaviour.initResult;
  initialised |= InitVideo;
  // Sampled at init, so resetting the hint later does not change the record.
  calls.signalHandlersOff = signalHint == "1";
  return 0;
}

FAKE_SDL_EXPORT void SDL_QuitSubSystem(std::uint32_t flags) {
  if ((flags & InitVideo) == 0) return;
  ++calls.quits;
  // One bit, not a count: a single quit ends video however many inits came before.
  initialised &= ~InitVideo;
}

FAKE_SDL_EXPORT const char* SDL_GetCurrentVideoDriver() {
  return (initialised & InitVideo) != 0 ? behaviour.driver : nullptr;
}

// An unset hint reads as null, so a caller can tell whether there is an earlier value to restore.
FAKE_SDL_EXPORT const char* SDL_GetHint(const char* name) {
  return std::strcmp(name, "SDL_NO_SIGNAL_HANDLERS") == 0 && !signalHint.empty()
             ? signalHint.c_str()
             : nullptr;
}

FAKE_SDL_EXPORT int SDL_SetHintWithPriority(const char* name, const char* value, int) {
  if (std::strcmp(name, "SDL_NO_SIGNAL_HANDLERS") == 0) signalHint = value;
  return 1;
}

FAKE_SDL_EXPORT void SDL_ResetHint(const char* name) {
  if (std::strcmp(name, "SDL_NO_SIGNAL_HANDLERS") == 0) signalHint.clear();
}

#if !FAKE_SDL_WITHOUT_BOX
FAKE_SDL_EXPORT int SDL_ShowSimpleMessageBox(std::uint32_t flags, const char* title,
                                             const char* message, void* window) {
  // Only the first four boxes are stored, but each call is counted: after six calls boxCount is 6
  // and boxes holds calls 1 to 4.
  if (calls.boxCount < 4) {
    FakeSdlBox& box = calls.boxes[calls.boxCount];
    box.flags = flags;
    Copy(box.title, sizeof box.title, title);
    Copy(box.message, sizeof box.message, message);
    box.withoutWindow = window == nullptr;
  }
  ++calls.boxCount;
  if ((initialised & InitVideo) != 0) ++calls.boxesWithVideoUp;
  return behaviour.boxResult;
}
#endif
