// A second thread that finds each message window of this process, reads it
// and presses OK, while the test's thread sits in the window's modal loop.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/library/message_windows.h"

namespace kordun_test {

class MessageWindowWatcher {
 public:
  struct Options {
    // When set, the first window stays open until this event is signalled
    // (or a minute has passed), so the test can act inside its modal loop.
    HANDLE holdFirstUntil = nullptr;
    // When set, each window records whether this window took input then.
    HWND hostWindow = nullptr;
    // The process whose windows to watch; 0 for this one.
    DWORD process = 0;
  };

  explicit MessageWindowWatcher(Options options);
  MessageWindowWatcher() : MessageWindowWatcher(Options{}) {}
  ~MessageWindowWatcher();
  MessageWindowWatcher(const MessageWindowWatcher&) = delete;
  MessageWindowWatcher& operator=(const MessageWindowWatcher&) = delete;

  // Stops watching after one last look and returns every window seen.
  std::vector<MessageWindow> Stop();

 private:
  static DWORD WINAPI Run(void* self);
  void Look();

  Options options_;
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
  std::vector<HWND> handled_;  // pressed, and not yet destroyed
  std::vector<MessageWindow> seen_;
};

}  // namespace kordun_test
