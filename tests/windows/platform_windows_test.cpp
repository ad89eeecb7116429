// The Windows platform layer on its own: the caption, the separator and the
// message window with its code page 1251 conversion.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/application_title.h"
#include "platform/decimal_separator.h"
#include "platform/message_window.h"
#include "platform/number_text.h"
#include "tests/library/message_windows.h"
#include "tests/library/user_separator_windows.h"

namespace {

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    const auto code = static_cast<unsigned>(c);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

TEST(PlatformWindows, TitleIsTheFileNameWithoutExtension) {
  const struct {
    const wchar_t* path;
    const wchar_t* title;
  } cases[] = {
      {L"C:\\Program Files\\Demon\\demon.exe", L"demon"},
      {L"C:\\dir.d\\host", L"host"},                    // a dot in a folder is no extension
      {L"Z:\\tmp\\kordun.tests.exe", L"kordun.tests"},  // only the last one is
      {L"C:\\x\\.hidden", L".hidden"},                  // a leading dot is the name
      {L"D:relative.exe", L"relative"},
      {L"\\\\server\\share\\Демон.EXE", L"Демон"},
  };
  for (const auto& c : cases) {
    platform::TitleChar title[platform::ApplicationTitleCapacity];
    platform::ApplicationTitleFromPath(c.path, title);
    EXPECT_EQ(std::wstring(title), c.title) << Utf8(c.path);
  }
}

TEST(PlatformWindows, TitleIsCutToItsCapacity) {
  const std::wstring path = L"C:\\" + std::wstring(400, L'n') + L".exe";
  platform::TitleChar title[platform::ApplicationTitleCapacity];
  platform::ApplicationTitleFromPath(path.c_str(), title);
  EXPECT_EQ(std::wstring(title), std::wstring(platform::ApplicationTitleCapacity - 1, L'n'));
}

TEST(PlatformWindows, TitleOfThisProgram) {
  platform::TitleChar title[platform::ApplicationTitleCapacity];
  platform::ApplicationTitle(title);
  EXPECT_EQ(Utf8(title), KORDUN_TEST_PROGRAM);
}

TEST(PlatformWindows, DecimalSeparatorOfTheUsersLocale) {
  const char* expected = std::getenv("KORDUN_TEST_DECIMAL_SEPARATOR");
  char separator[platform::DecimalSeparatorCapacity];
  const std::size_t length = platform::UserDecimalSeparator(separator);
  EXPECT_EQ(std::string(separator, length), expected != nullptr ? expected : ".");
}

TEST(PlatformWindows, MessageWindowShowsEvery1251Letter) {
  // The Cyrillic half of code page 1251: А..я at 0xC0..0xFF, Ё and ё at
  // 0xA8 and 0xB8; their UTF-16 forms worked out from Unicode's order.
  std::string text = "\xA8\xB8\r\n";
  std::wstring wide = L"\u0401\u0451\r\n";
  for (int byte = 0xC0; byte <= 0xFF; ++byte) {
    text += static_cast<char>(byte);
    wide += static_cast<wchar_t>(0x0410 + (byte - 0xC0));
  }
  bool shown = false;
  const auto windows =
      kordun_test::WindowsShownBy([&] { shown = platform::ShowMessageWindow(text.c_str()); });
  EXPECT_TRUE(shown);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].text, Utf8(wide));
  EXPECT_EQ(windows[0].caption, KORDUN_TEST_PROGRAM);
  EXPECT_EQ(windows[0].buttons, 1);
  EXPECT_TRUE(windows[0].okButton);
  EXPECT_FALSE(windows[0].icon);
}

TEST(PlatformWindows, TextTooLongForTheWindowIsReportedNotShown) {
  const std::string text(4000, 'x');
  bool shown = true;
  const auto windows =
      kordun_test::WindowsShownBy([&] { shown = platform::ShowMessageWindow(text.c_str()); });
  EXPECT_FALSE(shown);
  EXPECT_TRUE(windows.empty());
}

// A separator code page 1251 has no byte for reaches the window intact, not
// as '?' and not replaced by a dot; one it can spell goes as its 1251 byte.
TEST(PlatformWindows, ASeparatorOutside1251ReachesTheWindowIntact) {
  const struct {
    const wchar_t* separator;
    std::string bytes;  // what UserDecimalSeparator writes
    std::string shown;  // the window's "8?5", in UTF-8
  } cases[] = {
      {L"\u066B", std::string(1, platform::SeparatorStandIn),
       "8\u066B"
       "5"},  // Arabic
      {L"\u2396", std::string(1, platform::SeparatorStandIn),
       "8\u2396"
       "5"},  // a symbol
      {L"\u00B7", "\xB7",
       "8\u00B7"
       "5"},  // 1251 has it
      {L",", ",", "8,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.separator));
    kordun_test::UserSeparator user(c.separator);
    ASSERT_TRUE(user.Set());
    char separator[platform::DecimalSeparatorCapacity];
    const std::size_t length = platform::UserDecimalSeparator(separator);
    EXPECT_EQ(std::string(separator, length), c.bytes);
    char number[platform::NumberTextCapacity];
    platform::FloatText(8.5, number);
    const std::string text =
        std::string("\xD0\xE0\xE7\xED\xEE\xF1\xF2\xFC ") + number;  // "Разность "
    const auto windows = kordun_test::WindowsShownBy(
        [&] { EXPECT_TRUE(platform::ShowMessageWindow(text.c_str())); });
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].text, "Разность " + c.shown);
  }
}

}  // namespace
