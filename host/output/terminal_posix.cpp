#include <unistd.h>

#include "host/output/terminal.h"

namespace demon {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// POSIX systems write standard output as it is.
void WriteStandardOutputAsIs() {}

}  // namespace demon
