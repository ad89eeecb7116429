// One host process that never stops: 1,000 whole runs with varied doors,
// then 20,000 further runs started and left. Nothing may crash, every run
// with the same doors must end in the same block (the model's), no block
// may change once replaced, and the heap may grow by the status blocks and
// by nothing else.
//
// The heap is measured with glibc's mallinfo2(): the bytes of all chunks in
// use (uordblks) plus those of chunks mapped on their own (hblkhd). A block
// of 16,020 bytes takes one chunk: 16,020 bytes rounded up with malloc's
// own header to its 16-byte alignment.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "library/B_KORDUN.h"
#include "tests/reference/reference_chamber.h"

namespace {

constexpr int Patterns = 50;          // distinct door sequences
constexpr int WholeRuns = 1000;       // each pattern 20 times, round robin
constexpr int FurtherBegins = 20000;  // runs started and never stepped
constexpr int CallsPerRun = 1000;
constexpr std::size_t BlockSize = sizeof(TStatusBlock);

struct Library {
  KordunBeginProc begin = nullptr;
  KordunStepProc step = nullptr;
  TStatusBlock** struk = nullptr;
};

Library Load() {
  Library library;
  void* handle = dlopen(KORDUN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return library;
  library.begin = reinterpret_cast<KordunBeginProc>(dlsym(handle, "M_BEGIN"));
  library.step = reinterpret_cast<KordunStepProc>(dlsym(handle, "M_RAB"));
  library.struk = static_cast<TStatusBlock**>(dlsym(handle, "STRUK"));
  return library;
}

// Bytes of the heap in use, from the allocator itself.
long long HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

// The door of every call of pattern p: a few fixed doors, the rest random
// over the whole byte range, some changing on every call, some in spells.
void MakeDoors(int p, uint8_t* doors) {
  std::mt19937 random(static_cast<uint32_t>(1000 + p));
  for (int call = 0; call < CallsPerRun; ++call) {
    switch (p) {
      case 0:
        doors[call] = 0;
        break;
      case 1:
        doors[call] = 25;
        break;
      case 2:
        doors[call] = call % 2 == 0 ? 0 : 10;
        break;
      case 3:
        doors[call] = 255;
        break;
      default:
        if (p % 2 == 0 || call % 50 == 0)
          doors[call] = static_cast<uint8_t>(random());
        else
          doors[call] = doors[call - 1];
    }
  }
}

// Runs f with standard error sent to /dev/null (the report's windows fall
// back to it without a display). Opens no stream and allocates nothing.
template <typename F>
void Quietly(F f) {
  const int saved = dup(STDERR_FILENO);
  const int sink = open("/dev/null", O_WRONLY);
  dup2(sink, STDERR_FILENO);
  f();
  dup2(saved, STDERR_FILENO);
  close(sink);
  close(saved);
}

TEST(Soak, ThousandsOfRunsInOneProcessGrowTheHeapByTheBlocksAlone) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("LC_ALL", "C", 1);
  const Library kordun = Load();
  ASSERT_NE(kordun.begin, nullptr) << dlerror();
  ASSERT_NE(kordun.step, nullptr);
  ASSERT_NE(kordun.struk, nullptr);

  // Everything the test itself needs is allocated before the first figure.
  static uint8_t doors[Patterns][CallsPerRun];
  for (int p = 0; p < Patterns; ++p) MakeDoors(p, doors[p]);
  std::vector<TStatusBlock*> blocks;  // every block, kept as a host may keep them
  blocks.reserve(1 + WholeRuns + FurtherBegins);
  std::vector<TStatusBlock> finals(WholeRuns);  // each run's last block, copied
  std::vector<TStatusBlock*> firstOfPattern(Patterns, nullptr);

  // The model's final block of every pattern.
  std::vector<reference::Snapshot> expected(Patterns);
  for (int p = 0; p < Patterns; ++p) {
    reference::Chamber model;
    model.Begin();
    for (int call = 0; call < CallsPerRun; ++call) model.Call(doors[p][call]);
    expected[p] = model.snapshot;
  }

  // One run with its report first: the run time's one-time set-up (locale
  // data, the character set converters) is not the library's growth.
  TStatusBlock* block = nullptr;
  kordun.begin(&block);
  ASSERT_NE(block, nullptr);
  blocks.push_back(block);
  for (int call = 0; call < CallsPerRun; ++call) kordun.step(doors[0][call]);
  Quietly([&] { kordun.step(0); });

  const long long atStart = HeapInUse();
  int reportCalls = 0;
  for (int run = 0; run < WholeRuns; ++run) {
    const int p = run % Patterns;
    kordun.begin(&block);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block, *kordun.struk);
    blocks.push_back(block);
    for (int call = 0; call < CallsPerRun; ++call) kordun.step(doors[p][call]);
    ASSERT_EQ(block->StepsLeft, 0) << "run " << run;
    // Now and then the report, which must leave the block as it is.
    if (run % 10 == 0) {
      std::memcpy(&finals[run], block, BlockSize);
      Quietly([&] { kordun.step(doors[p][0]); });
      ++reportCalls;
      ASSERT_EQ(std::memcmp(&finals[run], block, BlockSize), 0) << "a report changed run " << run;
    }
    std::memcpy(&finals[run], block, BlockSize);
    if (firstOfPattern[p] == nullptr) firstOfPattern[p] = block;
    ASSERT_EQ(std::memcmp(firstOfPattern[p], block, BlockSize), 0)
        << "run " << run << " ended unlike the first run with the same doors";
  }
  const long long afterRuns = HeapInUse();

  for (int begin = 0; begin < FurtherBegins; ++begin) {
    kordun.begin(&block);
    ASSERT_NE(block, nullptr);
    blocks.push_back(block);
  }
  const long long afterBegins = HeapInUse();

  // The figures, measured: per block, the same in both phases, and one
  // chunk of at least the block's size and less than one header and one
  // alignment step more.
  const long long runsGrowth = afterRuns - atStart;
  const long long beginsGrowth = afterBegins - afterRuns;
  std::printf(
      "heap growth: %lld bytes over %d whole runs (%d with a report), %lld bytes over %d "
      "further M_BEGIN calls\n",
      runsGrowth, WholeRuns, reportCalls, beginsGrowth, FurtherBegins);
  std::printf("per M_BEGIN: %.3f and %.3f bytes, for a %zu-byte block\n",
              static_cast<double>(runsGrowth) / WholeRuns,
              static_cast<double>(beginsGrowth) / FurtherBegins, BlockSize);
  ASSERT_EQ(runsGrowth % WholeRuns, 0) << "the runs grew the heap by more than whole blocks";
  ASSERT_EQ(beginsGrowth % FurtherBegins, 0) << "M_BEGIN grew the heap by more than whole blocks";
  const long long perBlock = beginsGrowth / FurtherBegins;
  EXPECT_EQ(runsGrowth / WholeRuns, perBlock) << "the runs grew the heap beyond their blocks";
  EXPECT_GE(perBlock, static_cast<long long>(BlockSize));
  EXPECT_LT(perBlock, static_cast<long long>(BlockSize + 2 * sizeof(std::size_t) +
                                             alignof(std::max_align_t)));

  // Every run ended in the model's block for its doors.
  for (int p = 0; p < Patterns; ++p) {
    const reference::Snapshot& s = expected[p];
    const TStatusBlock& b = *firstOfPattern[p];
    EXPECT_TRUE(b.StepsLeft == s.stepsLeft && b.LeftAtoms == s.leftAtoms &&
                b.RightAtoms == s.rightAtoms &&
                std::memcmp(&b.LeftTemperature, &s.leftTemperature, 4) == 0 &&
                std::memcmp(&b.RightTemperature, &s.rightTemperature, 4) == 0 &&
                std::memcmp(b.Atoms, s.atoms.data(), sizeof b.Atoms) == 0)
        << "pattern " << p << " differs from the model";
  }
  // No block changed once the next M_BEGIN replaced it: the runs' blocks
  // still hold their final states, and every further block its first one.
  for (int run = 0; run < WholeRuns; ++run)
    ASSERT_EQ(std::memcmp(blocks[1 + run], &finals[run], BlockSize), 0) << "block of run " << run;
  const TStatusBlock* fresh = blocks[1 + WholeRuns];
  EXPECT_EQ(fresh->StepsLeft, 1000);
  for (int begin = 1; begin < FurtherBegins; ++begin)
    ASSERT_EQ(std::memcmp(blocks[1 + WholeRuns + begin], fresh, BlockSize), 0) << begin;
  // Every block is a block of its own.
  std::vector<TStatusBlock*> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i)
    ASSERT_GE(reinterpret_cast<uintptr_t>(sorted[i]) - reinterpret_cast<uintptr_t>(sorted[i - 1]),
              BlockSize);
}

}  // namespace
