#include "host/play_win32/play_window.h"

#include <windowsx.h>

#include <algorithm>

#include <utility>

#include "host/play/palette.h"
#include "host/play_win32/key_input.h"
#include "host/play_win32/wide_text.h"

namespace demon::win32 {
namespace {

constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The outer size of a window whose client area is width x height.
SIZE OuterSize(int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, Style, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string LastError(const char* what) {
  return std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

PlayWindow::~PlayWindow() {
  if (buffer_ != nullptr) {
    SelectObject(buffer_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(buffer_);
  }
  if (window_ != nullptr) DestroyWindow(window_);
  if (scoreboardBack_ != nullptr) DeleteObject(scoreboardBack_);
}

bool PlayWindow::Open(const std::string& title, HFONT scoreboardFont, std::string& error) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  windowClass.lpszClassName = WindowClassName;
  if (RegisterClassExW(&windowClass) == 0) {
    error = LastError("cannot register the window's class");
    return false;
  }
  // The default size where the desktop has room for it (a 1366 x 768
  // laptop's has not, beside the taskbar), centred on it.
  RECT work{0, 0, 1920, 1080};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const SIZE frame = OuterSize(0, 0);
  const int width = std::clamp(static_cast<int>(work.right - work.left - frame.cx),
                               play::MinWindowWidth, play::DefaultWindowWidth);
  const int height = std::clamp(static_cast<int>(work.bottom - work.top - frame.cy),
                                play::MinWindowHeight, play::DefaultWindowHeight);
  const SIZE outer = OuterSize(width, height);
  const int x = work.left + std::max(0, static_cast<int>(work.right - work.left - outer.cx) / 2);
  const int y = work.top + std::max(0, static_cast<int>(work.bottom - work.top - outer.cy) / 2);
  window_ = CreateWindowExW(0, WindowClassName, Wide(title).c_str(), Style, x, y, outer.cx,
                            outer.cy, nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    error = LastError("cannot open the window");
    return false;
  }
  scoreboard_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                window_, nullptr, instance, nullptr);
  if (scoreboard_ != nullptr)
    SendMessageW(scoreboard_, WM_SETFONT, reinterpret_cast<WPARAM>(scoreboardFont), FALSE);
  const play::Rgb back = play::ChamberColour;
  scoreboardBack_ = CreateSolidBrush(RGB(back.r, back.g, back.b));
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  return true;
}

HDC PlayWindow::BackBuffer() {
  if (buffer_ == nullptr || bufferWidth_ != width_ || bufferHeight_ != height_) {
    const HDC screen = GetDC(window_);
    if (buffer_ == nullptr) {
      buffer_ = CreateCompatibleDC(screen);
    } else {
      SelectObject(buffer_, oldBitmap_);
      DeleteObject(bitmap_);
    }
    bitmap_ = CreateCompatibleBitmap(screen, std::max(1, width_), std::max(1, height_));
    oldBitmap_ = SelectObject(buffer_, bitmap_);
    ReleaseDC(window_, screen);
    bufferWidth_ = width_;
    bufferHeight_ = height_;
  }
  return buffer_;
}

void PlayWindow::Present() {
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void PlayWindow::ShowScoreboard(const std::string& text) {
  scoreboardShown_ = !text.empty();
  if (scoreboard_ == nullptr) return;
  SetWindowTextW(scoreboard_, Wide(text).c_str());
  PlaceScoreboard();
  ShowWindow(scoreboard_, scoreboardShown_ ? SW_SHOWNA : SW_HIDE);
  changed_ = true;
}

void PlayWindow::PlaceScoreboard() {
  if (scoreboard_ == nullptr) return;
  // Over the plots, and where the panel is below the chamber over it too:
  // the plots alone are then too narrow for the table.
  const play::WindowLayout layout = Layout();
  const play::PixelRect& plots = layout.plots;
  const int right = layout.panelBelow ? layout.panel.x + layout.panel.w - 16 : plots.x + plots.w;
  MoveWindow(scoreboard_, plots.x, plots.y, right - plots.x, plots.h, TRUE);
}

LRESULT CALLBACK PlayWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    auto* self = static_cast<PlayWindow*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<PlayWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->Answer(message, w, l);
}

LRESULT PlayWindow::Answer(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_KEYDOWN:
      KeyPressed(static_cast<unsigned>(w), (l & (1 << 30)) != 0, controls_);
      changed_ = true;
      return 0;
    case WM_KEYUP:
      KeyReleased(static_cast<unsigned>(w), controls_);
      changed_ = true;
      return 0;
    case WM_LBUTTONDOWN:
      ButtonPressed(Layout(), GET_X_LPARAM(l), GET_Y_LPARAM(l), controls_);
      // The release comes here even when the pointer has left the window.
      SetCapture(window_);
      changed_ = true;
      return 0;
    case WM_LBUTTONUP:
      ButtonReleased(controls_);
      ReleaseCapture();
      changed_ = true;
      return 0;
    case WM_MOUSEWHEEL:
      WheelTurned(GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA, controls_);
      changed_ = true;
      return 0;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
      // The release of a hold may go to another window, or to a modal box.
      controls_.door.Release();
      changed_ = true;
      break;
    case WM_SIZE:
      if (w != SIZE_MINIMIZED) {
        width_ = LOWORD(l);
        height_ = HIWORD(l);
        PlaceScoreboard();
        changed_ = true;
      }
      return 0;
    case WM_GETMINMAXINFO: {
      // Smaller, the panel would have no room to be read.
      const SIZE least = OuterSize(play::MinWindowWidth, play::MinWindowHeight);
      reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the back buffer covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window_, &paint);
      if (buffer_ != nullptr) BitBlt(dc, 0, 0, bufferWidth_, bufferHeight_, buffer_, 0, 0, SRCCOPY);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, RGB(230, 230, 230));
      SetBkColor(dc, RGB(play::ChamberColour.r, play::ChamberColour.g, play::ChamberColour.b));
      return reinterpret_cast<LRESULT>(scoreboardBack_);
    }
    case WM_CLOSE:
      // The loop ends the window once it has kept the run.
      controls_.quit = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

}  // namespace demon::win32
