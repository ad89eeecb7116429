#include "platform/testing/recorder.h"

#include <cstdlib>

#include "platform/heap.h"
#include "platform/message_window.h"

namespace platform {
namespace {

std::vector<std::string> Shown;
bool AllocationFails = false;
testing::WhileShown Action = nullptr;

}  // namespace

bool ShowMessageWindow(const char* cp1251Text) {
  Shown.emplace_back(cp1251Text);
  if (Action != nullptr) Action();
  return true;
}

void* AllocateBlock(std::size_t bytes) { return AllocationFails ? nullptr : std::malloc(bytes); }

namespace testing {

const std::vector<std::string>& ShownTexts() { return Shown; }
void ClearShownTexts() { Shown.clear(); }
void SetAllocationFails(bool fails) { AllocationFails = fails; }
void SetWhileShown(WhileShown action) { Action = action; }

}  // namespace testing
}  // namespace platform
