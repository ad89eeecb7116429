// demon bound: how good any run could still be from a state, for each goal,
// with the best plan the planner finds beside it.
#pragma once

#include "host/command_line.h"

namespace demon {

// Plays the given policies until they end, then prints each goal's upper
// bound and planned figure. Returns the exit code.
int RunBound(const BoundOptions& options);

}  // namespace demon
