// A fuzzing host: the input bytes become a sequence of calls of the three
// exports, and after every call the library must still keep its promises.
// The library is linked statically with the recording window and heap, so
// reports are recorded, not shown, and the heap can be made to fail.
//
// Each input starts from the state of a freshly loaded library. The input is
// read as operations, one byte each (its value modulo the number of
// operations), some followed by argument bytes; a missing byte reads as 0:
//   0      M_BEGIN with the address of the host's variable
//   1      M_BEGIN with a null pointer
//   2 d    M_RAB(d)
//   3 n d  M_RAB(d), n + 1 times
//   4 n .. M_RAB n + 1 times, each with the door of the next byte
//   5      the host reads STRUK and the block it points at
//   6 f    the heap fails from now on if f is odd, else works again
//   7 d    from now on, while a window is open, the host calls M_RAB(d)
//          once more from within it (as a timer would); d odd: no longer
//
// An input makes at most StepCallBudget M_RAB calls (later ones are skipped):
// enough for three whole runs and their reports, and a bound on the time
// one input takes.
//
// After every call: the module state equals the plain reference model; the
// block STRUK points at equals the module state; every atom is in the box
// and keeps the |VX| and |VY| of the layout; the counts add up to the atom
// count; StepsLeft counts down by one per stepping call and never below 0; a
// report call changes nothing and shows the two texts; no block handed out
// earlier is ever written again.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/B_KORDUN.h"
#include "library/final_report.h"
#include "platform/testing/recorder.h"
#include "simulation/B_DEMON.h"
#include "tests/reference/reference_chamber.h"

namespace {

namespace recorder = platform::testing;

constexpr int Operations = 8;
constexpr int StepCallBudget = 3000;
// Blocks replaced earlier whose contents are checked after every call; more
// would make long inputs slow without finding more.
constexpr std::size_t TrackedEarlierBlocks = 8;

[[noreturn]] void Fail(const char* what, long detail) {
  std::fprintf(stderr, "kordun_fuzz: broken promise: %s (%ld)\n", what, detail);
  std::abort();
}

void Require(bool holds, const char* what, long detail = 0) {
  if (!holds) Fail(what, detail);
}

// The input, read one byte at a time.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return next_ >= size_; }
  uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

struct EarlierBlock {
  const TStatusBlock* address;
  TStatusBlock contents;  // as it was when the next M_BEGIN replaced it
};

// Everything the host knows and expects, for one input.
struct Host {
  reference::Chamber model;           // what the module state must be
  TStatusBlock* variable = nullptr;   // the variable M_BEGIN writes into
  TStatusBlock* current = nullptr;    // the block STRUK must point at
  int32_t stepsLeft = 0;              // counted here, call by call
  bool begun = false;                 // some M_BEGIN happened
  bool moved = false;                 // some step moved the atoms
  std::vector<EarlierBlock> earlier;  // replaced blocks under watch
  int stepCalls = 0;                  // M_RAB calls made by this input
};

Host* host = nullptr;
bool heapFails = false;
int reentrantDoor = -1;  // the door of the call from within a window; -1: none
int windowDepth = 0;

// |VX| and |VY| of every atom of the layout, which no step may change.
const reference::Snapshot& Layout() {
  static const reference::Snapshot layout = [] {
    reference::Chamber chamber;
    chamber.Begin();
    return chamber.snapshot;
  }();
  return layout;
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void CheckModuleAgainstModel() {
  const reference::Snapshot& s = host->model.snapshot;
  Require(B_DEMON::AtomCount == host->model.atomCount, "AtomCount as the model's",
          B_DEMON::AtomCount);
  Require(B_DEMON::StepsLeft == s.stepsLeft, "StepsLeft as the model's", B_DEMON::StepsLeft);
  Require(B_DEMON::LeftAtoms == s.leftAtoms, "LeftAtoms as the model's", B_DEMON::LeftAtoms);
  Require(B_DEMON::RightAtoms == s.rightAtoms, "RightAtoms as the model's", B_DEMON::RightAtoms);
  Require(SameBits(B_DEMON::LeftTemperature, s.leftTemperature), "LeftTemperature as the model's");
  Require(SameBits(B_DEMON::RightTemperature, s.rightTemperature),
          "RightTemperature as the model's");
  Require(std::memcmp(B_DEMON::Atoms, s.atoms.data(), sizeof B_DEMON::Atoms) == 0,
          "atoms as the model's");
}

void CheckBlockAgainstModule() {
  Require(STRUK == host->current, "STRUK points at the newest block");
  const TStatusBlock* block = STRUK;
  if (block == nullptr) return;
  Require(block->StepsLeft == B_DEMON::StepsLeft, "block StepsLeft", block->StepsLeft);
  Require(block->LeftAtoms == B_DEMON::LeftAtoms, "block LeftAtoms", block->LeftAtoms);
  Require(block->RightAtoms == B_DEMON::RightAtoms, "block RightAtoms", block->RightAtoms);
  Require(SameBits(block->LeftTemperature, B_DEMON::LeftTemperature), "block LeftTemperature");
  Require(SameBits(block->RightTemperature, B_DEMON::RightTemperature), "block RightTemperature");
  Require(std::memcmp(block->Atoms, B_DEMON::Atoms, sizeof block->Atoms) == 0, "block atoms");
}

void CheckInvariants() {
  Require(B_DEMON::StepsLeft == host->stepsLeft, "StepsLeft counted down once per step",
          B_DEMON::StepsLeft);
  Require(B_DEMON::StepsLeft >= 0, "StepsLeft never below 0", B_DEMON::StepsLeft);
  const int32_t count = B_DEMON::AtomCount;
  Require(count == B_DEMON::AtomCapacity, "a run has all its atoms", count);
  if (host->moved)
    Require(B_DEMON::LeftAtoms + B_DEMON::RightAtoms == count, "the counts add up to the atoms",
            B_DEMON::LeftAtoms + B_DEMON::RightAtoms);
  else
    Require(B_DEMON::LeftAtoms == 0 && B_DEMON::RightAtoms == 0, "no counts before a movement");
  if (!host->begun) return;
  const reference::Snapshot& layout = Layout();
  for (int32_t i = 0; i < count; ++i) {
    const B_DEMON::TAtom& atom = B_DEMON::Atoms[i];
    Require(atom.X >= 0.0f && atom.X <= 200.0f, "X in the box", i);
    Require(atom.Y >= 0.0f && atom.Y <= 100.0f, "Y in the box", i);
    Require(SameBits(std::fabs(atom.VX), layout.atoms[i].vx), "|VX| of the layout", i);
    Require(SameBits(std::fabs(atom.VY), layout.atoms[i].vy), "|VY| of the layout", i);
  }
}

void CheckEarlierBlocks() {
  for (const EarlierBlock& block : host->earlier)
    Require(std::memcmp(block.address, &block.contents, sizeof block.contents) == 0,
            "an earlier block is never written again");
}

void CheckAll() {
  CheckModuleAgainstModel();
  CheckBlockAgainstModule();
  CheckInvariants();
  CheckEarlierBlocks();
}

void Begin(bool withVariable) {
  if (host->current != nullptr && host->earlier.size() < TrackedEarlierBlocks) {
    host->earlier.push_back({host->current, {}});
    std::memcpy(&host->earlier.back().contents, host->current, sizeof(TStatusBlock));
  }
  // A value M_BEGIN must overwrite, or leave alone when given no variable.
  TStatusBlock* const before = reinterpret_cast<TStatusBlock*>(&host->variable);
  host->variable = before;
  const std::size_t blocksBefore = recorder::AllocatedBlocks().size();
  M_BEGIN(withVariable ? &host->variable : nullptr);
  const std::size_t blocksAfter = recorder::AllocatedBlocks().size();

  Require(blocksAfter == blocksBefore + (heapFails ? 0 : 1), "one block per M_BEGIN",
          static_cast<long>(blocksAfter - blocksBefore));
  host->current =
      heapFails ? nullptr : static_cast<TStatusBlock*>(recorder::AllocatedBlocks().back());
  if (withVariable)
    Require(host->variable == host->current, "M_BEGIN hands out the new block");
  else
    Require(host->variable == before, "M_BEGIN(nullptr) writes through no pointer");
  host->model.Begin();
  host->stepsLeft = 1000;
  host->begun = true;
  CheckAll();
}

// What a report call shows: the two texts of the model's figures.
void CheckReportTexts(const std::vector<std::string>& shown, std::size_t from) {
  // With a call from within each window, each shows its own report too.
  const std::size_t expected = reentrantDoor >= 0 ? 6 : 2;
  Require(shown.size() - from == expected, "a report shows two windows",
          static_cast<long>(shown.size() - from));
  const reference::ReportNumbers numbers = reference::ReportFor(host->model.snapshot);
  const std::string atoms =
      std::string("\xD0\xE0\xE7\xED\xEE\xF1\xF2\xFC \xE0\xF2\xEE\xEC\xEE\xE2 ") +
      std::to_string(numbers.atomDifference) + "\r\n";
  for (std::size_t i = from; i < shown.size(); ++i) {
    const bool allDone = shown[i] == kordun::AllDoneText;
    const bool report = shown[i].find(atoms) != std::string::npos;
    Require(allDone || report, "a report window shows ВСЕ! or the figures",
            static_cast<long>(i - from));
  }
  Require(shown[from] == kordun::AllDoneText, "ВСЕ! comes first");
}

void WhileShown() {
  if (reentrantDoor < 0 || windowDepth > 0) return;
  ++windowDepth;
  M_RAB(static_cast<uint8_t>(reentrantDoor));
  --windowDepth;
}

void Step(uint8_t door) {
  if (++host->stepCalls > StepCallBudget) return;
  const int32_t before = host->stepsLeft;
  const std::size_t shownBefore = recorder::ShownTexts().size();
  if (before == 0) {
    // The report branch: nothing may change, not a byte of the block.
    const reference::Snapshot snapshot = host->model.snapshot;
    static TStatusBlock blockBefore;
    if (host->current != nullptr) std::memcpy(&blockBefore, host->current, sizeof blockBefore);
    M_RAB(door);
    Require(!host->model.Call(door), "the model reports too");
    CheckReportTexts(recorder::ShownTexts(), shownBefore);
    if (host->current != nullptr)
      Require(std::memcmp(&blockBefore, host->current, sizeof blockBefore) == 0,
              "a report call changes no byte of the block");
    Require(std::memcmp(&snapshot, &host->model.snapshot, sizeof snapshot) == 0,
            "the model's report changes nothing");
  } else {
    M_RAB(door);
    Require(host->model.Call(door), "the model steps too");
    Require(recorder::ShownTexts().size() == shownBefore, "a step shows no window");
    host->stepsLeft = before - 1;
    // The call that counts the last step down moves nothing.
    if (host->stepsLeft > 0) host->moved = true;
  }
  CheckAll();
}

void ResetToLoad() {
  // The module as the loader leaves it: all zero, but AtomCount.
  std::memset(B_DEMON::Atoms, 0, sizeof B_DEMON::Atoms);
  B_DEMON::AtomCount = B_DEMON::AtomCapacity;
  B_DEMON::StepsLeft = 0;
  B_DEMON::LeftAtoms = 0;
  B_DEMON::RightAtoms = 0;
  B_DEMON::LeftTemperature = 0.0f;
  B_DEMON::RightTemperature = 0.0f;
  STRUK = nullptr;
  recorder::ClearShownTexts();
  recorder::SetAllocationFails(false);
  recorder::SetWhileShown(WhileShown);
  heapFails = false;
  reentrantDoor = -1;
  windowDepth = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ResetToLoad();
  Host state;
  host = &state;
  CheckAll();
  Input input(data, size);
  while (!input.Done()) {
    switch (input.Byte() % Operations) {
      case 0:
        Begin(true);
        break;
      case 1:
        Begin(false);
        break;
      case 2:
        Step(input.Byte());
        break;
      case 3: {
        const int calls = input.Byte() + 1;
        const uint8_t door = input.Byte();
        for (int call = 0; call < calls; ++call) Step(door);
        break;
      }
      case 4: {
        const int calls = input.Byte() + 1;
        for (int call = 0; call < calls; ++call) Step(input.Byte());
        break;
      }
      case 5:
        // The host reads STRUK between calls, and the block through it.
        CheckBlockAgainstModule();
        if (STRUK != nullptr) {
          volatile int32_t sum = 0;
          for (const TAtom& atom : STRUK->Atoms) sum = sum + static_cast<int32_t>(atom.X);
        }
        break;
      case 6:
        heapFails = (input.Byte() & 1) != 0;
        recorder::SetAllocationFails(heapFails);
        break;
      case 7: {
        const uint8_t door = input.Byte();
        reentrantDoor = (door & 1) != 0 ? -1 : door;
        break;
      }
    }
    recorder::ClearShownTexts();
  }
  // The process outlives the input: the blocks go back to the heap, which
  // no real host would do, so that a long fuzzing run does not fill it.
  STRUK = nullptr;
  host = nullptr;
  recorder::ReleaseAllocatedBlocks();
  return 0;
}
