// What demon needs to know about the terminal it was started from.
#pragma once

namespace demon {

// Whether standard error is a terminal, where a progress bar makes sense
// (not a file or a pipe, which would keep every redraw).
bool StandardErrorIsTerminal();

// Makes standard output take bytes as they are, so that a file written to
// it (--csv -) reaches the pipe exactly as it would reach the disk: on
// Windows, no line feed turned into CR LF. Call before writing such a file.
void WriteStandardOutputAsIs();

}  // namespace demon
