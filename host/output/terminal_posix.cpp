#include <unistd.h>

#include "host/output/terminal.h"

namespace demon {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace demon
