// The built library through the real loader, driven as an outside host
// would drive it, and compared after every call with the plain model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "tests/library/loaded_library.h"
#include "tests/reference/reference_chamber.h"
#include "tests/support/block_hash.h"
#include "tests/support/whole_runs.h"

namespace {

using kordun_test::LoadedLibrary;

const LoadedLibrary& Kordun() { return kordun_test::LoadKordun(KORDUN_LIBRARY_PATH); }

// Runs action with standard error sent to a file and returns what it wrote.
template <typename Action>
std::string CaptureStandardError(Action action) {
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(file), STDERR_FILENO);
  action();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(file);
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// What the freshly loaded library did before any test could start a run.
struct AtLoad {
  TStatusBlock* struk = reinterpret_cast<TStatusBlock*>(1);
  std::string report;
} atLoad;

class LoadOnce : public ::testing::Environment {
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("LC_ALL", "C", 1);
    const LoadedLibrary& kordun = Kordun();
    if (!kordun.error.empty()) return;
    atLoad.struk = *kordun.struk;
    atLoad.report = CaptureStandardError([&] { kordun.step(3); });
  }
};
const auto* const loadOnce = ::testing::AddGlobalTestEnvironment(new LoadOnce);

class SharedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Kordun().error, "") << "cannot load " << KORDUN_LIBRARY_PATH; }
};

bool SameAsModel(const TStatusBlock& block, const reference::Snapshot& model) {
  return block.StepsLeft == model.stepsLeft && block.LeftAtoms == model.leftAtoms &&
         block.RightAtoms == model.rightAtoms &&
         std::memcmp(&block.LeftTemperature, &model.leftTemperature, 4) == 0 &&
         std::memcmp(&block.RightTemperature, &model.rightTemperature, 4) == 0 &&
         std::memcmp(block.Atoms, model.atoms.data(), sizeof block.Atoms) == 0;
}

TEST_F(SharedLibraryTest, ExportsExactlyTheThreeNames) {
  const std::string command = "nm -D --defined-only '" + std::string(KORDUN_LIBRARY_PATH) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char address[64], kind[8], name[256];
    if (std::sscanf(line, "%63s %7s %255s", address, kind, name) == 3) names.insert(name);
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(names, (std::set<std::string>{"M_BEGIN", "M_RAB", "STRUK"}));
}

TEST_F(SharedLibraryTest, BeforeAnyBeginThereIsNoBlockAndTheReportShowsZeros) {
  EXPECT_EQ(atLoad.struk, nullptr);
  const std::string program = "[kordun_library_tests]\n";
  EXPECT_EQ(atLoad.report, program + "ВСЕ!\n" + program +
                               "Результат:\nРазность атомов 0\nРазность температур 0\n");
}

TEST_F(SharedLibraryTest, WholeRunsMatchTheKnownFiguresAndBlocks) {
  for (const kordun_test::WholeRun& run : kordun_test::WholeRuns) {
    TStatusBlock* block = nullptr;
    Kordun().begin(&block);
    ASSERT_EQ(block, *Kordun().struk);
    for (int call = 1; call <= 1000; ++call) Kordun().step(run.door(call));
    EXPECT_EQ(block->LeftAtoms, run.leftAtoms) << run.name;
    EXPECT_EQ(kordun_test::Fnv1a(block, sizeof *block), run.finalBlockHash) << run.name;
    const std::string report = CaptureStandardError([] { Kordun().step(0); });
    EXPECT_NE(report.find(std::string("Разность атомов ") + run.atomDifference + "\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(std::string("Разность температур ") + run.temperatureDifference + "\n"),
              std::string::npos)
        << report;
  }
}

TEST_F(SharedLibraryTest, RandomHostsAgreeWithTheModelAfterEveryCall) {
  // Random doors over the whole byte range, restarts in mid-run and after
  // the end, and report calls in between.
  std::mt19937 random(20261222);
  reference::Chamber model;
  // M_BEGIN keeps the counts and temperatures of the last movement, and an
  // earlier test in this process may have moved atoms: the model starts
  // from the library's last figures, not from those of a fresh load.
  if (const TStatusBlock* last = *Kordun().struk; last != nullptr) {
    model.snapshot.leftAtoms = last->LeftAtoms;
    model.snapshot.rightAtoms = last->RightAtoms;
    model.snapshot.leftTemperature = last->LeftTemperature;
    model.snapshot.rightTemperature = last->RightTemperature;
  }
  TStatusBlock* block = nullptr;
  int reports = 0;
  for (int session = 0; session < 12; ++session) {
    Kordun().begin(&block);
    model.Begin();
    ASSERT_EQ(block, *Kordun().struk);
    ASSERT_TRUE(SameAsModel(*block, model.snapshot)) << "after M_BEGIN " << session;
    const int calls = session % 3 == 0 ? 1003 : static_cast<int>(random() % 1100);
    for (int call = 1; call <= calls; ++call) {
      const auto door = static_cast<uint8_t>(random() % 256);
      if (!model.Call(door)) {
        const TStatusBlock before = *block;
        CaptureStandardError([&] { Kordun().step(door); });
        ASSERT_EQ(std::memcmp(&before, block, sizeof before), 0);
        ++reports;
        continue;
      }
      Kordun().step(door);
      ASSERT_TRUE(SameAsModel(*block, model.snapshot)) << "session " << session << " call " << call;
    }
  }
  EXPECT_GT(reports, 0);
}

// A host that declares the argument wider. The call through a mismatched
// function type is the point of the test, so clang's check of exactly that
// is off here.
using WideStep = void (*)(uint32_t);
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
void CallWide(WideStep step, uint32_t door) {
  step(door);
}

TEST_F(SharedLibraryTest, AWiderDoorKeepsOnlyItsLowEightBits) {
  // A host that declares the argument wider passes 256 as a closed door.
  const auto wide = reinterpret_cast<WideStep>(reinterpret_cast<void (*)()>(Kordun().step));
  TStatusBlock* block = nullptr;
  Kordun().begin(&block);
  for (int call = 0; call < 100; ++call) Kordun().step(0);
  const TStatusBlock closed = *block;
  Kordun().begin(&block);
  for (int call = 0; call < 100; ++call) CallWide(wide, 256);
  EXPECT_EQ(std::memcmp(&closed, block, sizeof closed), 0);
}

}  // namespace
