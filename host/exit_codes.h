// demon's exit codes, which scripts and tests rely on.
#pragma once

namespace demon {

inline constexpr int ExitSuccess = 0;
// A bad command line, policy, script or output path: nothing was run.
inline constexpr int ExitUsage = 2;
// The library could not be loaded, lacks an export, or handed out no block.
inline constexpr int ExitLibrary = 3;

}  // namespace demon
