// What demon needs to know about the terminal it was started from, and how
// it writes text to it.
#pragma once

#include <cstdio>
#include <string_view>

namespace demon {

// Whether standard error is a terminal, where a progress bar makes sense
// (not a file or a pipe, which would keep every redraw).
bool StandardErrorIsTerminal();

// Writes UTF-8 text to standard output or standard error. A Windows console
// gets it as UTF-16 (WriteConsoleW), since it would read the bytes in its own
// code page; a file, a pipe and every other system get the bytes.
void WriteText(std::FILE* stream, std::string_view text);

// Makes standard output take bytes as they are, so that a file written to
// it (--csv -) reaches the pipe exactly as it would reach the disk: on
// Windows, no line feed turned into CR LF. Call before writing such a file.
void WriteStandardOutputAsIs();

}  // namespace demon
