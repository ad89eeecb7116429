// The heap that status blocks come from.
#pragma once

#include <cstddef>

namespace platform {

// Returns an uninitialised block of the given size, or null when the heap
// cannot provide it. Blocks are never released: hosts keep reading them.
void* AllocateBlock(std::size_t bytes);

}  // namespace platform
