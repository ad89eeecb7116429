// The platform's default application title: the host executable's file name
// without its extension.
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t ApplicationTitleCapacity = 256;

// Writes the title (NUL-terminated, the system's own encoding) into out, at
// least ApplicationTitleCapacity bytes.
void ApplicationTitle(char* out);

}  // namespace platform
