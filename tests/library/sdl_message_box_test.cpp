// The library's report on a system with SDL2: the library opens SDL2 by its
// versioned soname when a report is due. This program loads a recording
// stand-in with that soname first (fake_sdl.h), and the loader hands the
// library the object already loaded under the name, so the cases below see
// every call the library makes to SDL and no window opens.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/library/fake_sdl.h"
#include "tests/library/loaded_library.h"

namespace {

const kordun_test::LoadedLibrary& Kordun() { return kordun_test::LoadKordun(KORDUN_LIBRARY_PATH); }

// The stand-in, as the library will find it (the same object: one soname).
struct FakeSdl {
  void* handle = nullptr;
  FakeSdlResetProc reset = nullptr;
  FakeSdlCallsProc recorded = nullptr;
  int (*initSubSystem)(std::uint32_t) = nullptr;
  const char* (*getHint)(const char*) = nullptr;
};

template <typename Function>
void Resolve(void* handle, const char* name, Function& out) {
  void* symbol = handle != nullptr ? dlsym(handle, name) : nullptr;
  std::memcpy(&out, &symbol, sizeof out);
}

const FakeSdl& Fake() {
  static const FakeSdl fake = [] {
    FakeSdl found;
    found.handle = dlopen(KORDUN_FAKE_SDL_PATH, RTLD_NOW);
    // What the library's dlopen by soname will get: the stand-in.
    if (found.handle == nullptr ||
        dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) != found.handle)
      return FakeSdl{};
    Resolve(found.handle, "FakeSdlReset", found.reset);
    Resolve(found.handle, "FakeSdlRecorded", found.recorded);
    Resolve(found.handle, "SDL_InitSubSystem", found.initSubSystem);
    Resolve(found.handle, "SDL_GetHint", found.getHint);
    return found;
  }();
  return fake;
}

[[maybe_unused]] void SetOrClear(const char* name, const char* value) {
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

// Runs the library's report (before any run: an empty chamber's) and
// returns what it wrote to standard error.
std::string ReportOnStandardError() {
  std::fflush(stderr);
  char path[] = "/tmp/kordun-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  Kordun().step(0);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string written(4096, '\0');
  written.resize(static_cast<size_t>(pread(file, written.data(), written.size(), 0)));
  close(file);
  unlink(path);
  return written;
}

constexpr const char* Program = KORDUN_TEST_PROGRAM;
[[maybe_unused]] constexpr const char* FirstText = "ВСЕ!";
[[maybe_unused]] constexpr const char* SecondText =
    "Результат:\r\nРазность атомов 0\r\nРазность температур 0\r\n";
const std::string ReportAsText = std::string("[") + Program + "]\nВСЕ!\n[" + Program +
                                 "]\nРезультат:\nРазность атомов 0\nРазность температур 0\n";

#if KORDUN_SDL_WITHOUT_BOX
// Here the SDL2 the library finds lacks the message box, as a broken or
// foreign libSDL2-2.0.so.0 would: the report must still reach the user.
TEST(SdlWithoutMessageBox, ReportReachesStandardError) {
  ASSERT_EQ(Kordun().error, "");
  ASSERT_NE(Fake().reset, nullptr) << "the stand-in is not what libSDL2-2.0.so.0 names";
  ASSERT_EQ(dlsym(Fake().handle, "SDL_ShowSimpleMessageBox"), nullptr);
  setenv("LC_ALL", "C", 1);
  setenv("DISPLAY", ":kordun-test", 1);
  Fake().reset({0, "x11", 0});
  EXPECT_EQ(ReportOnStandardError(), ReportAsText);
  EXPECT_EQ(Fake().recorded()->inits, 0);  // an incomplete SDL2 is not started
}
#else
class SdlMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Kordun().error, "");
    // The stand-in, not the system's SDL2: otherwise a real window would wait.
    ASSERT_NE(Fake().reset, nullptr) << "the stand-in is not what libSDL2-2.0.so.0 names";
    ASSERT_NE(Fake().recorded, nullptr);
    setenv("LC_ALL", "C", 1);
    unsetenv("SDL_VIDEODRIVER");
  }
};

struct Case {
  const char* name;
  const char* x11;       // DISPLAY
  const char* wayland;   // WAYLAND_DISPLAY
  const char* chosen;    // SDL_VIDEODRIVER
  int initResult;        // whether SDL's video starts (-1: no reachable display)
  const char* driver;    // the driver SDL picks
  int boxResult;         // whether SDL's box shows
  int boxes;             // boxes the library must ask for
  bool onStandardError;  // the report must reach standard error
};

// Each case on a display of its own: the library asks SDL about a display
// once and remembers the answer (ProbesSdlsVideoOncePerDisplay).
constexpr Case Cases[] = {
    {"an X display", ":kordun-1", nullptr, nullptr, 0, "x11", 0, 2, false},
    {"an X display whose box fails", ":kordun-2", nullptr, nullptr, 0, "x11", -1, 2, true},
    {"a DISPLAY with no reachable server", ":kordun-3", nullptr, nullptr, -1, nullptr, 0, 0, true},
    {"a Wayland-only session", nullptr, "wayland-kordun-4", nullptr, 0, "wayland", 0, 2, false},
    {"a Wayland-only session whose box fails", nullptr, "wayland-kordun-5", nullptr, 0, "wayland",
     -1, 2, true},
    {"a WAYLAND_DISPLAY with no compositor", nullptr, "wayland-kordun-6", nullptr, -1, nullptr, 0,
     0, true},
    {"SDL falling back to offscreen", ":kordun-7", nullptr, nullptr, 0, "offscreen", 0, 0, true},
    {"SDL falling back to dummy", ":kordun-8", nullptr, nullptr, 0, "dummy", 0, 0, true},
    {"the dummy driver the user chose", ":kordun-9", nullptr, "dummy", 0, "dummy", 0, 2, false},
    {"no display at all", nullptr, nullptr, nullptr, 0, "x11", 0, 0, true},
    {"empty display variables", "", "", nullptr, 0, "x11", 0, 0, true},
};

TEST_F(SdlMessageBox, ShowsTheBoxOnlyOnAUsableDisplayAndOtherwiseWritesToStandardError) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    SetOrClear("DISPLAY", c.x11);
    SetOrClear("WAYLAND_DISPLAY", c.wayland);
    SetOrClear("SDL_VIDEODRIVER", c.chosen);
    Fake().reset({c.initResult, c.driver, c.boxResult});

    const std::string written = ReportOnStandardError();

    const FakeSdlCalls& calls = *Fake().recorded();
    EXPECT_EQ(calls.boxCount, c.boxes);
    EXPECT_EQ(written, c.onStandardError ? ReportAsText : "");
    // SDL's video is started once to see where it would draw, and stopped
    // again before any box.
    const bool display =
        (c.x11 != nullptr && c.x11[0] != '\0') || (c.wayland != nullptr && c.wayland[0] != '\0');
    EXPECT_EQ(calls.inits, display ? 1 : 0);
    EXPECT_EQ(calls.quits, display && c.initResult == 0 ? 1 : 0);
    EXPECT_EQ(calls.boxesWithVideoUp, 0);
    if (display && c.initResult == 0) {
      EXPECT_TRUE(calls.signalHandlersOff);
    }
    EXPECT_EQ(Fake().getHint("SDL_NO_SIGNAL_HANDLERS"), nullptr) << "the hint stays set";
  }
}

TEST_F(SdlMessageBox, ProbesSdlsVideoOncePerDisplay) {
  setenv("DISPLAY", ":kordun-once", 1);
  Fake().reset({0, "x11", 0});
  EXPECT_EQ(ReportOnStandardError(), "");
  EXPECT_EQ(ReportOnStandardError(), "");  // every later call shows the report again
  EXPECT_EQ(Fake().recorded()->inits, 1);
  EXPECT_EQ(Fake().recorded()->boxCount, 4);
  // Another display is asked about anew, and so is another driver choice.
  setenv("DISPLAY", ":kordun-other", 1);
  EXPECT_EQ(ReportOnStandardError(), "");
  EXPECT_EQ(Fake().recorded()->inits, 2);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EXPECT_EQ(ReportOnStandardError(), "");
  EXPECT_EQ(Fake().recorded()->inits, 3);
  EXPECT_EQ(Fake().recorded()->boxCount, 8);
}

TEST_F(SdlMessageBox, ShowsBothWindowsInUtf8WithTheProgramsNameAndNoIcon) {
  setenv("DISPLAY", ":kordun-utf8", 1);
  Fake().reset({0, "x11", 0});
  EXPECT_EQ(ReportOnStandardError(), "");
  const FakeSdlCalls& calls = *Fake().recorded();
  ASSERT_EQ(calls.boxCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(calls.boxes[i].flags, 0u);  // no icon
    EXPECT_EQ(std::string(calls.boxes[i].title), Program);
    EXPECT_TRUE(calls.boxes[i].withoutWindow);
  }
  EXPECT_EQ(std::string(calls.boxes[0].message), FirstText);
  EXPECT_EQ(std::string(calls.boxes[1].message), SecondText);
}

TEST_F(SdlMessageBox, LeavesTheHostsOwnSdlVideoRunning) {
  // A host that runs SDL itself (demon's window does) keeps its video up.
  setenv("DISPLAY", ":kordun-host", 1);
  Fake().reset({0, "x11", 0});
  ASSERT_EQ(Fake().initSubSystem(0x20), 0);
  EXPECT_EQ(ReportOnStandardError(), "");
  const FakeSdlCalls& calls = *Fake().recorded();
  EXPECT_EQ(calls.boxCount, 2);
  EXPECT_EQ(calls.inits, 1);  // the host's own
  EXPECT_EQ(calls.quits, 0);
  EXPECT_EQ(calls.boxesWithVideoUp, 2);
}
#endif

}  // namespace
