// The library's real message window on a system with a display: SDL's box.
// This program defines SDL_ShowSimpleMessageBox itself and exports it, so the
// loaded library calls this version instead of showing a window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/library/loaded_library.h"

namespace {

struct Box {
  Uint32 flags;
  std::string title;
  std::string message;
};
std::vector<Box> boxes;
int boxResult = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) int SDL_ShowSimpleMessageBox(Uint32 flags,
                                                                               const char* title,
                                                                               const char* message,
                                                                               SDL_Window* window) {
  boxes.push_back({flags, title, message});
  return window == nullptr ? boxResult : -1;
}

namespace {

const kordun_test::LoadedLibrary& Kordun() { return kordun_test::LoadKordun(KORDUN_LIBRARY_PATH); }

TEST(SdlMessageBox, ShowsBothWindowsInUtf8WithTheProgramsName) {
  setenv("DISPLAY", ":kordun-test", 1);
  setenv("LC_ALL", "C", 1);
  ASSERT_EQ(Kordun().error, "");
  boxes.clear();
  boxResult = 0;
  Kordun().step(0);  // before any run: the report of an empty chamber
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].flags, 0u);  // no icon
  EXPECT_EQ(boxes[0].title, "kordun_sdl_message_box_test");
  EXPECT_EQ(boxes[0].message, "ВСЕ!");
  EXPECT_EQ(boxes[1].message, "Результат:\r\nРазность атомов 0\r\nРазность температур 0\r\n");
}

TEST(SdlMessageBox, FailedBoxFallsBackToStandardError) {
  setenv("DISPLAY", ":kordun-test", 1);
  ASSERT_EQ(Kordun().error, "");
  boxes.clear();
  boxResult = -1;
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
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(written.find("[kordun_sdl_message_box_test]\nВСЕ!\n"), 0u) << written;
}

TEST(SdlMessageBox, NoDisplayNeverAsksSdl) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_EQ(Kordun().error, "");
  boxes.clear();
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  FILE* sink = std::tmpfile();
  dup2(fileno(sink), STDERR_FILENO);
  Kordun().step(0);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(sink);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
