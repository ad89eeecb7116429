#include <unistd.h>

#include "host/output/terminal.h"

namespace demon {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// POSIX systems write standard output as it is.
void WriteStandardOutputAsIs() {}

}  // namespace demon
