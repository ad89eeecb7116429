// `demon run`: one whole run of the chamber without a window.
#pragma once

#include "host/command_line.h"

namespace demon {

// Runs the chamber with the options' policy, prints the figures, writes the
// files asked for and makes the further call that shows the library's
// report. Returns the exit code.
int RunHeadless(const RunOptions& options);

}  // namespace demon
