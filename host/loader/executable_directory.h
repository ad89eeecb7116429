// Where the running executable lives, so that demon finds the library that
// was built or installed beside it whatever the working directory.
#pragma once

#include <string>

namespace demon {

// The folder of the running executable, without a trailing separator; empty
// when the system cannot tell.
std::string ExecutableDirectory();

}  // namespace demon
