#include "platform/heap.h"

#include <cstdlib>

namespace platform {

void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

}  // namespace platform
