// The final report's real windows under Windows: task-modal for the host's
// thread, and safe to reach again from inside their own modal loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/library/loaded_library.h"
#include "tests/library/message_window_watcher_windows.h"
#include "tests/library/user_separator_windows.h"

namespace {

using kordun_test::MessageWindow;
using kordun_test::MessageWindowWatcher;

const kordun_test::LoadedLibrary& Kordun() { return kordun_test::LoadKordun(KORDUN_LIBRARY_PATH); }

// A finished run with door 25: the report reads 26 and 8.14437866210938.
TStatusBlock* FinishedRun() {
  TStatusBlock* block = nullptr;
  Kordun().begin(&block);
  for (int call = 1; call <= 1000; ++call) Kordun().step(25);
  return block;
}

TEST(ReportWindows, DisableTheHostsWindowsWhileOpen) {
  ASSERT_EQ(Kordun().error, "");
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  MessageWindowWatcher::Options options;
  options.hostWindow = host;
  MessageWindowWatcher watcher(options);
  Kordun().step(0);
  const auto windows = watcher.Stop();
  ASSERT_EQ(windows.size(), 2u);
  for (const MessageWindow& window : windows) EXPECT_FALSE(window.hostEnabled) << window.text;
  EXPECT_TRUE(IsWindowEnabled(host));
  DestroyWindow(host);
}

// What the host's timer saw when it fired inside the report's modal loop.
struct Reentry {
  HANDLE fired = nullptr;
  int calls = 0;
} reentry;

VOID CALLBACK CallAgain(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  ++reentry.calls;
  SetEvent(reentry.fired);
  Kordun().step(7);
}

TEST(ReportWindows, AHostTimerInsideTheModalWaitGetsASecondReport) {
  ASSERT_EQ(Kordun().error, "");
  TStatusBlock* block = FinishedRun();
  const TStatusBlock before = *block;
  reentry.fired = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  reentry.calls = 0;

  // The first window stays open until the timer has fired, so the timer can
  // only be dispatched by that window's modal loop.
  MessageWindowWatcher::Options options;
  options.holdFirstUntil = reentry.fired;
  MessageWindowWatcher watcher(options);
  ASSERT_NE(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &CallAgain), 0u);
  Kordun().step(0);
  const auto windows = watcher.Stop();
  CloseHandle(reentry.fired);

  EXPECT_EQ(reentry.calls, 1);
  // The outer "ВСЕ!", the whole inner report, then the outer report.
  const std::string report =
      "Результат:\r\nРазность атомов 26\r\nРазность температур 8.14437866210938\r\n";
  const char* expected[] = {"ВСЕ!", "ВСЕ!", report.c_str(), report.c_str()};
  ASSERT_EQ(windows.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(windows[i].text, expected[i]) << i;
    EXPECT_EQ(windows[i].caption, KORDUN_TEST_PROGRAM) << i;
  }
  EXPECT_EQ(*Kordun().struk, block);
  EXPECT_EQ(std::memcmp(&before, block, sizeof before), 0);
}

// The report's one number from the user's settings, its decimal separator,
// reaches the window as the user set it even where code page 1251, the
// report's own, has no byte for it.
TEST(ReportWindows, ASeparatorOutside1251IsShownIntact) {
  ASSERT_EQ(Kordun().error, "");
  kordun_test::UserSeparator arabic(L"\u066B");
  ASSERT_TRUE(arabic.Set());
  FinishedRun();
  MessageWindowWatcher::Options options;
  MessageWindowWatcher watcher(options);
  Kordun().step(0);
  const auto windows = watcher.Stop();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].text, "ВСЕ!");
  EXPECT_EQ(windows[1].text,
            "Результат:\r\nРазность атомов 26\r\nРазность температур 8\u066B"
            "14437866210938\r\n");
}

}  // namespace
