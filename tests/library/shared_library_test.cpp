// The built library through the real loader, driven as an outside host
// would drive it, and compared after every call with the plain model. The
// same source runs against B_KORDUN.so on Linux and B_KORDUN.dll under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/library/export_table.h"
#include "tests/library/loaded_library.h"
#include "tests/library/message_windows.h"
#include "tests/reference/reference_chamber.h"
#include "tests/support/block_hash.h"
#include "tests/support/whole_runs.h"

namespace {

using kordun_test::AsShown;
using kordun_test::LoadedLibrary;
using kordun_test::MessageWindow;
using kordun_test::WindowsShownBy;

const LoadedLibrary& Kordun() { return kordun_test::LoadKordun(KORDUN_LIBRARY_PATH); }

// The user's decimal separator as the test's environment sets it up: '.'
// unless told otherwise (a run under a Russian locale expects ',').
std::string Separator() {
  const char* separator = std::getenv("KORDUN_TEST_DECIMAL_SEPARATOR");
  return separator != nullptr && separator[0] != '\0' ? separator : ".";
}

std::string WithSeparator(std::string number) {
  const std::size_t point = number.find('.');
  if (point != std::string::npos) number.replace(point, 1, Separator());
  return number;
}

// The report's number in general format with 15 significant digits, worked
// out here with printf rather than the library's own formatting.
std::string TemperatureText(double difference) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", difference);
  return WithSeparator(text);
}

// The second window's text as the library stores it, CR LF breaks.
std::string ReportText(const std::string& atoms, const std::string& temperatures) {
  return "Результат:\r\nРазность атомов " + atoms + "\r\nРазность температур " + temperatures +
         "\r\n";
}

// Exactly the two windows of the final report, with these numbers.
::testing::AssertionResult IsReport(const std::vector<MessageWindow>& windows,
                                    const std::string& atoms, const std::string& temperatures) {
  if (windows.size() != 2)
    return ::testing::AssertionFailure() << windows.size() << " windows instead of 2";
  const std::string expected[2] = {AsShown("ВСЕ!"), AsShown(ReportText(atoms, temperatures))};
  for (int i = 0; i < 2; ++i) {
    const MessageWindow& window = windows[i];
    if (window.caption != KORDUN_TEST_PROGRAM)
      return ::testing::AssertionFailure() << "window " << i << " captioned " << window.caption;
    if (window.text != expected[i])
      return ::testing::AssertionFailure() << "window " << i << " reads\n"
                                           << window.text << "\ninstead of\n"
                                           << expected[i];
#if defined(_WIN32)
    if (window.buttons != 1 || !window.okButton || window.icon)
      return ::testing::AssertionFailure()
             << "window " << i << " has " << window.buttons << " buttons, OK " << window.okButton
             << ", icon " << window.icon;
#endif
  }
  return ::testing::AssertionSuccess();
}

// What the freshly loaded library did before any test could start a run.
struct AtLoad {
  TStatusBlock* struk = reinterpret_cast<TStatusBlock*>(1);
  std::vector<MessageWindow> report;
} atLoad;

class LoadOnce : public ::testing::Environment {
  void SetUp() override {
#if !defined(_WIN32)
    // No display: the windows come to standard error. The locale is read
    // at every report, so setting it here is enough.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("LC_ALL", "C", 1);
#endif
    const LoadedLibrary& kordun = Kordun();
    if (!kordun.error.empty()) return;
    atLoad.struk = *kordun.struk;
    atLoad.report = WindowsShownBy([&] { kordun.step(3); });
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
  EXPECT_EQ(kordun_test::ExportedNames(Kordun()),
            (std::set<std::string>{"M_BEGIN", "M_RAB", "STRUK"}));
}

TEST_F(SharedLibraryTest, BeforeAnyBeginThereIsNoBlockAndTheReportShowsZeros) {
  EXPECT_EQ(atLoad.struk, nullptr);
  EXPECT_TRUE(IsReport(atLoad.report, "0", "0"));
}

TEST_F(SharedLibraryTest, WholeRunsMatchTheKnownFiguresAndBlocks) {
  for (const kordun_test::WholeRun& run : kordun_test::WholeRuns) {
    TStatusBlock* block = nullptr;
    Kordun().begin(&block);
    ASSERT_EQ(block, *Kordun().struk);
    for (int call = 1; call <= 1000; ++call) Kordun().step(run.door(call));
    EXPECT_EQ(block->StepsLeft, 0) << run.name;
    EXPECT_EQ(block->LeftAtoms, run.leftAtoms) << run.name;
    EXPECT_EQ(block->RightAtoms, run.rightAtoms) << run.name;
    EXPECT_EQ(kordun_test::Fnv1a(block, sizeof *block), run.finalBlockHash) << run.name;
    const auto report = WindowsShownBy([] { Kordun().step(0); });
    EXPECT_TRUE(IsReport(report, run.atomDifference, WithSeparator(run.temperatureDifference)))
        << run.name;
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
        const auto windows = WindowsShownBy([&] { Kordun().step(door); });
        const reference::ReportNumbers numbers = reference::ReportFor(model.snapshot);
        ASSERT_TRUE(IsReport(windows, std::to_string(numbers.atomDifference),
                             TemperatureText(numbers.temperatureDifference)))
            << "session " << session << " call " << call;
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
using WideStep = void(KORDUN_CALL*)(uint32_t);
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
