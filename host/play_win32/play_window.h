// The window of `demon play` on Windows: its class, the messages it
// answers and its back buffer. Keys and the mouse go into the play
// controls; each frame is painted into the back buffer and copied to the
// screen on WM_PAINT, so a window uncovered while the library's report is
// up still shows the last frame. The scoreboard is a static control over
// the plots, text that screen readers and other programs can read.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "host/play/play_controls.h"
#include "host/play/window_layout.h"

namespace demon::win32 {

// The window's class name, by which other programs (and the tests) find it.
inline constexpr const wchar_t* WindowClassName = L"B_KORDUN demon play";

class PlayWindow {
 public:
  explicit PlayWindow(play::PlayControls& controls) : controls_(controls) {}
  ~PlayWindow();
  PlayWindow(const PlayWindow&) = delete;
  PlayWindow& operator=(const PlayWindow&) = delete;

  // Opens and shows the window at the default size with the given title;
  // false with error set when Windows refuses.
  bool Open(const std::string& title, HFONT scoreboardFont, std::string& error);

  HWND Handle() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  play::WindowLayout Layout() const { return play::LayOutWindow(width_, height_); }

  // The back buffer at the client area's size, to paint the next frame into.
  HDC BackBuffer();
  // Shows the back buffer now.
  void Present();

  // The scoreboard over the plots, or none (empty text).
  void ShowScoreboard(const std::string& text);
  bool ScoreboardShown() const { return scoreboardShown_; }

  // Set by any input or a change of size: the frame must be painted again.
  // Reading it clears it.
  bool TakeChange() { return std::exchange(changed_, false); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Answer(UINT message, WPARAM w, LPARAM l);
  void PlaceScoreboard();

  play::PlayControls& controls_;
  HWND window_ = nullptr;
  HWND scoreboard_ = nullptr;
  HBRUSH scoreboardBack_ = nullptr;
  bool scoreboardShown_ = false;
  HDC buffer_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
  int width_ = play::DefaultWindowWidth;
  int height_ = play::DefaultWindowHeight;
  bool changed_ = true;
};

}  // namespace demon::win32
