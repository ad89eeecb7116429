// What demon needs to know about the terminal it was started from.
#pragma once

namespace demon {

// Whether standard error is a terminal, where a progress bar makes sense
// (not a file or a pipe, which would keep every redraw).
bool StandardErrorIsTerminal();

}  // namespace demon
