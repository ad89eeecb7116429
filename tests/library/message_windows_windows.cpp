#include <windows.h>

#include <algorithm>
#include <string>

#include "tests/library/message_window_watcher_windows.h"
#include "tests/library/message_windows.h"

namespace kordun_test {
namespace {

// The dialog class of MessageBox, and the ids of its parts.
constexpr wchar_t DialogClass[] = L"#32770";
constexpr int TextId = 0xFFFF;
constexpr int IconId = 0x440;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  if (window == nullptr) return {};
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64];
  const int length = GetClassNameW(window, name, 64);
  return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

struct Buttons {
  int visible = 0;
  bool ok = false;
};

BOOL CALLBACK CountButton(HWND child, LPARAM found) {
  auto* buttons = reinterpret_cast<Buttons*>(found);
  if (_wcsicmp(ClassOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child)) {
    ++buttons->visible;
    if (GetDlgCtrlID(child) == IDOK) buttons->ok = true;
  }
  return TRUE;
}

struct Search {
  DWORD process;
  const std::vector<HWND>* handled;
  std::vector<HWND> found;
};

// Message windows are top-level dialogs; only visible ones are finished
// (the dialog shows itself after its texts are set).
BOOL CALLBACK FindNew(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<Search*>(search);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == s->process && IsWindowVisible(window) && ClassOf(window) == DialogClass &&
      std::find(s->handled->begin(), s->handled->end(), window) == s->handled->end())
    s->found.push_back(window);
  return TRUE;
}

}  // namespace

MessageWindowWatcher::MessageWindowWatcher(Options options) : options_(options) {
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, &MessageWindowWatcher::Run, this, 0, nullptr);
}

MessageWindowWatcher::~MessageWindowWatcher() {
  Stop();
  CloseHandle(stop_);
}

std::vector<MessageWindow> MessageWindowWatcher::Stop() {
  if (thread_ != nullptr) {
    SetEvent(stop_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  return seen_;
}

DWORD WINAPI MessageWindowWatcher::Run(void* self) {
  auto* watcher = static_cast<MessageWindowWatcher*>(self);
  for (;;) {
    const bool stopping = WaitForSingleObject(watcher->stop_, 0) == WAIT_OBJECT_0;
    watcher->Look();
    if (stopping) return 0;
    // Polling, not waiting on a deadline: a test passes or fails on what
    // the windows say, never on how quickly they came.
    Sleep(2);
  }
}

void MessageWindowWatcher::Look() {
  // A handle is forgotten once its window is gone, so a later window that
  // happens to get the same handle is still read.
  handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                [](HWND window) { return !IsWindow(window); }),
                 handled_.end());
  Search search{options_.process != 0 ? options_.process : GetCurrentProcessId(), &handled_, {}};
  EnumWindows(&FindNew, reinterpret_cast<LPARAM>(&search));
  for (HWND window : search.found) {
    MessageWindow seen;
    seen.caption = Utf8(TextOf(window));
    seen.text = Utf8(TextOf(GetDlgItem(window, TextId)));
    Buttons buttons;
    EnumChildWindows(window, &CountButton, reinterpret_cast<LPARAM>(&buttons));
    seen.buttons = buttons.visible;
    seen.okButton = buttons.ok;
    const HWND icon = GetDlgItem(window, IconId);
    seen.icon =
        icon != nullptr && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
    if (options_.hostWindow != nullptr) seen.hostEnabled = IsWindowEnabled(options_.hostWindow);
    seen_.push_back(seen);
    handled_.push_back(window);
    if (seen_.size() == 1 && options_.holdFirstUntil != nullptr)
      WaitForSingleObject(options_.holdFirstUntil, 60000);
    // As a click on OK would: the dialog ends with IDOK.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
  }
}

std::vector<MessageWindow> WindowsShownBy(const std::function<void()>& action) {
  MessageWindowWatcher watcher;
  action();
  return watcher.Stop();
}

std::string AsShown(const std::string& text) { return text; }

}  // namespace kordun_test
