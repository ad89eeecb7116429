// demon's language follows the locale variables in the C library's order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/language/text.h"
#include "host/language/user_language.h"

namespace {

class UserLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : Names) {
      const char* value = std::getenv(name);
      saved_[Index(name)] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (const char* name : Names) {
      const auto& value = saved_[Index(name)];
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  static void Set(const char* name, const char* value) {
    if (value == nullptr)
      unsetenv(name);
    else
      setenv(name, value, 1);
  }
  static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  static std::size_t Index(const char* name) {
    for (std::size_t i = 0; i < 3; ++i)
      if (std::string(Names[i]) == name) return i;
    return 0;
  }
  std::optional<std::string> saved_[3];
};

TEST_F(UserLanguageTest, TheFirstSetVariableDecides) {
  struct Case {
    const char *all, *messages, *lang;
    const char* language;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", "ru"},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", "en"},
      {"C.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", "en"},
      {"ru_UA.UTF-8", "C", "en_US.UTF-8", "ru"},
      {"", "", "ru", "ru"},                     // empty counts as not set
      {nullptr, nullptr, "ja_JP.UTF-8", "en"},  // no catalog
      {"en_US.UTF-8", nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    Set("LC_ALL", c.all);
    Set("LC_MESSAGES", c.messages);
    Set("LANG", c.lang);
    demon::UseLanguage(demon::UserLanguageTag());
    EXPECT_EQ(demon::LanguageCode(), c.language)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
    EXPECT_STREQ(demon::Tr("the door stays shut (0)"), std::string_view(c.language) == "ru"
                                                           ? "дверца всегда закрыта (0)"
                                                           : "the door stays shut (0)");
  }
  demon::UseLanguage("en");
}

}  // namespace
