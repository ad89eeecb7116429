// The final report's text: its code page 1251 bytes and its number format.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "library/final_report.h"
#include "platform/number_text.h"
#include "simulation/B_DEMON.h"
#include "tests/unit/chamber_fixture.h"

namespace {

using kordun_test::ChamberTest;

// An independent decoder, so that the library's stored bytes are checked
// against the Russian text as a reader sees it.
std::string FromCodePage1251(const std::string& text) {
  // A code page 1251 character needs at most three bytes in UTF-8, hence the size of the output.
  // iconv lowers outLeft as it writes, so the final resize keeps just the bytes produced.
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  std::string out(text.size() * 3 + 1, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* to = out.data();
  size_t outLeft = out.size();
  iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

// BuildReportText takes its figures from the module's globals, so they are set first and stay
// changed after the call.
std::string Report(int32_t left, int32_t right, float leftTemperature, float rightTemperature) {
  B_DEMON::LeftAtoms = left;
  B_DEMON::RightAtoms = right;
  B_DEMON::LeftTemperature = leftTemperature;
  B_DEMON::RightTemperature = rightTemperature;
  char text[kordun::ReportTextCapacity];
  const std::size_t length = kordun::BuildReportText(text);
  return std::string(text, length);
}

class ReportTest : public ChamberTest {
 protected:
  // LC_ALL overrides the other locale variables, so the number tests get a decimal point whatever
  // the user's settings.
  void SetUp() override {
    ChamberTest::SetUp();
    setenv("LC_ALL", "C", 1);
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    ChamberTest::TearDown();
  }
};

// The text is checked both as raw bytes and decoded. The atom figure is right minus left: 492 -
// 508 = -16.
TEST_F(ReportTest, TextsAreCodePage1251) {
  EXPECT_EQ(std::string(kordun::AllDoneText), "\xC2\xD1\xC5!");
  EXPECT_EQ(FromCodePage1251(kordun::AllDoneText), "ВСЕ!");
  const std::string report = Report(508, 492, 5.25f, 5.25f);
  EXPECT_EQ(FromCodePage1251(report),
            "Результат:\r\nРазность атомов -16\r\nРазность температур 0\r\n");
  // Russian capital and small letters from А to я lie at 0xC0 and above in this code page; the
  // rest of the report is ASCII.
  for (unsigned char c : report) EXPECT_TRUE(c < 0x80 || c >= 0xC0) << int{c};
}

TEST_F(ReportTest, NumberFormats) {
  const struct {
    int32_t left, right;
    float leftTemperature, rightTemperature;
    const char* atoms;
    const char* temperatures;
  } cases[] = {
      {0, 0, 0.0f, 0.0f, "0", "0"},
      {600, 400, 4.0f, 6.0f, "-200", "2000"},  // whole numbers have no separator
      {400, 600, 6.0f, 4.0f, "200", "2000"},   // the absolute value, right minus left
      {500, 500, 5.5f, 5.25f, "0", "250"},
      {1, 999, 0.2f, 10.2f, "998", "9999.9998062849"},  // 15 significant digits
      {1000, 0, 5.0f, 0.0f, "-1000", "5000"},           // an empty chamber reads 0
      {0, 1000, 0.0f, 0x1p-20f, "1000", "0.00095367431640625"},
  };
  for (const auto& c : cases) {
    const std::string report = Report(c.left, c.right, c.leftTemperature, c.rightTemperature);
    const std::string expected = std::string("\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2:\r\n") +
                                 "\xD0\xE0\xE7\xED\xEE\xF1\xF2\xFC \xE0\xF2\xEE\xEC\xEE\xE2 " +
                                 c.atoms + "\r\n" +
                                 "\xD0\xE0\xE7\xED\xEE\xF1\xF2\xFC "
                                 "\xF2\xE5\xEC\xEF\xE5\xF0\xE0\xF2\xF3\xF0 " +
                                 c.temperatures + "\r\n";
    EXPECT_EQ(report, expected) << c.atoms << " / " << c.temperatures;
  }
}

// The separator comes from the user's locale. A Russian locale is built for
// the test into a folder of its own, so no root and no installed locale is
// needed.
class RussianLocaleTest : public ReportTest {
 protected:
  // Runs once for the suite, as building a locale is slow work to repeat per test. The process id
  // in the folder's name keeps test processes running side by side apart.
  static void SetUpTestSuite() {
    folder_ =
        std::filesystem::temp_directory_path() / ("kordun-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string command =
        "localedef -i ru_RU -f UTF-8 '" + (folder_ / "ru_RU.UTF-8").string() + "' 2>/dev/null";
    // localedef can return non-zero for mere warnings and still write the locale, so an existing
    // result counts as built.
    built_ = std::system(command.c_str()) == 0 || std::filesystem::exists(folder_ / "ru_RU.UTF-8");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  // The base SetUp sets LC_ALL to C, so it has to run before the Russian value is set. LOCPATH
  // makes the C library look for locales in the test's folder.
  void SetUp() override {
    ReportTest::SetUp();
    if (!built_) GTEST_SKIP() << "localedef could not build ru_RU.UTF-8";
    setenv("LOCPATH", folder_.c_str(), 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
  }
  void TearDown() override {
    unsetenv("LOCPATH");
    ReportTest::TearDown();
  }

  // Static because the suite's setup runs before any fixture object exists.
  static inline std::filesystem::path folder_;
  static inline bool built_ = false;
};

// The last check only queries the locale: the comma must come without switching the whole process
// to Russian number formats.
TEST_F(RussianLocaleTest, WritesACommaAndLeavesTheProcessLocaleAlone) {
  char text[platform::NumberTextCapacity];
  platform::FloatText(35.0236892700195, text);
  EXPECT_STREQ(text, "35,0236892700195");
  platform::FloatText(2000.0, text);
  EXPECT_STREQ(text, "2000");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// Replaces the C locale from SetUp with a name that cannot be loaded; the number must still be
// written.
TEST_F(ReportTest, UnknownLocaleFallsBackToAPoint) {
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  char text[platform::NumberTextCapacity];
  platform::FloatText(8.5, text);
  EXPECT_STREQ(text, "8.5");
}

}  // namespace
