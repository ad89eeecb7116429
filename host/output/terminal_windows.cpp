#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/output/terminal.h"

namespace demon {

bool StandardErrorIsTerminal() {
  // Only a console has a console mode; _isatty would also say yes for NUL.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void WriteText(std::FILE* stream, std::string_view text) {
  HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if ((stream != stdout && stream != stderr) || GetConsoleMode(handle, &mode) == 0) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  // What the C library still holds goes first, so the order stays.
  std::fflush(stream);
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  // A console takes a line break as LF alone; the C library's text mode
  // would have made it CR LF, which a console shows the same.
  std::size_t done = 0;
  while (done < wide.size()) {
    // Older consoles refuse very long writes: a few thousand characters at a time.
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 4096));
    // Never split a surrogate pair between two writes.
    if (chunk > 1 && IS_HIGH_SURROGATE(wide[done + chunk - 1])) --chunk;
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + done, chunk, &written, nullptr) || written == 0)
      return;
    done += written;
  }
}

void WriteStandardOutputAsIs() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace demon
