// The library's message windows as a test sees them: on Windows the real
// windows, read and closed by a watcher thread; elsewhere, without a
// display, the caption and text the library writes to standard error.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kordun_test {

struct MessageWindow {
  std::string caption;  // UTF-8
  std::string text;     // UTF-8, as the window shows it
#if defined(_WIN32)
  int buttons = 0;          // visible buttons in the window
  bool okButton = false;    // one of them is the OK button
  bool icon = false;        // an icon is shown beside the text
  bool hostEnabled = true;  // the watched host window took input meanwhile
#endif
};

// Runs action and returns the message windows it showed, in the order they
// appeared. On Windows each is closed with OK once read.
std::vector<MessageWindow> WindowsShownBy(const std::function<void()>& action);

// The form in which a window of the library's text (code page 1251 turned
// into UTF-8, CR LF breaks) reaches the test: as it is on Windows; on
// standard error with LF breaks and a final LF.
std::string AsShown(const std::string& text);

}  // namespace kordun_test
