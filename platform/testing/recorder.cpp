#include "platform/testing/recorder.h"

#include <cstdlib>

#include "platform/heap.h"
#include "platform/message_window.h"

namespace platform {
namespace {

std::vector<std::string> Shown;
bool AllocationFails = false;
// Like a host's pointers, this keeps every block reachable, so that a leak
// checker tells a block the library keeps by design from a real leak. Never
// destroyed: leak checkers look after the static destructors have run.
std::vector<void*>& Allocated() {
  static auto* const allocated = new std::vector<void*>;
  return *allocated;
}
testing::WhileShown Action = nullptr;

}  // namespace

bool ShowMessageWindow(const char* cp1251Text) {
  Shown.emplace_back(cp1251Text);
  if (Action != nullptr) Action();
  return true;
}

void* AllocateBlock(std::size_t bytes) {
  if (AllocationFails) return nullptr;
  void* block = std::malloc(bytes);
  if (block != nullptr) Allocated().push_back(block);
  return block;
}

namespace testing {

const std::vector<std::string>& ShownTexts() { return Shown; }
void ClearShownTexts() { Shown.clear(); }
void SetAllocationFails(bool fails) { AllocationFails = fails; }
const std::vector<void*>& AllocatedBlocks() { return Allocated(); }
void ReleaseAllocatedBlocks() {
  for (void* block : Allocated()) std::free(block);
  Allocated().clear();
}
void SetWhileShown(WhileShown action) { Action = action; }

}  // namespace testing
}  // namespace platform
