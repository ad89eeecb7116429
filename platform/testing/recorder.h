// Stand-ins for the platform's message window and heap, linked into test
// programs in place of the real ones: windows are recorded, not shown, and
// the heap can be told to fail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::testing {

// Every text shown since the last ClearShownTexts, as 1251 bytes, in order.
const std::vector<std::string>& ShownTexts();
void ClearShownTexts();

// Makes every AllocateBlock fail until set back to false.
void SetAllocationFails(bool fails);

// Every block AllocateBlock handed out, oldest first. The library never
// frees one; a test that owns the whole process (a fuzzer running many
// inputs) may release them all once nothing refers to them any more.
const std::vector<void*>& AllocatedBlocks();
void ReleaseAllocatedBlocks();

// Called inside ShowMessageWindow after the text is recorded, to act from
// within the "modal" wait as a host's timer would. Null for none.
using WhileShown = void (*)();
void SetWhileShown(WhileShown action);

}  // namespace platform::testing
