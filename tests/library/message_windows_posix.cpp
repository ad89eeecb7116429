#include <unistd.h>

#include <cstdio>

#include "tests/library/message_windows.h"

namespace kordun_test {
namespace {

// Runs action with standard error sent to a file and returns what it wrote.
std::string CaptureStandardError(const std::function<void()>& action) {
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(file), STDERR_FILENO);
  action();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(file);
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

std::vector<MessageWindow> WindowsShownBy(const std::function<void()>& action) {
  // Each window is "[caption]" on a line of its own, then the text's lines.
  // Anything written before a caption line shows as a window without one,
  // so that stray output fails a test instead of vanishing.
  const std::string written = CaptureStandardError(action);
  std::vector<MessageWindow> windows;
  std::size_t start = 0;
  while (start < written.size()) {
    std::size_t end = written.find('\n', start);
    if (end == std::string::npos) end = written.size();
    const std::string line = written.substr(start, end - start);
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      windows.push_back({line.substr(1, line.size() - 2), ""});
    } else {
      if (windows.empty()) windows.emplace_back();
      windows.back().text += line + "\n";
    }
  }
  return windows;
}

std::string AsShown(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    shown += text[i];
  }
  if (shown.empty() || shown.back() != '\n') shown += '\n';
  return shown;
}

}  // namespace kordun_test
