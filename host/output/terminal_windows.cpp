#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/output/terminal.h"

namespace demon {

bool StandardErrorIsTerminal() {
  // Only a console has a console mode; _isatty would also say yes for NUL.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void WriteStandardOutputAsIs() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace demon
