// The catalogs as demon reads them: tags, translations, plural forms, fields.
#include "host/language/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextTest : public ::testing::Test {
 protected:
  void TearDown() override { demon::UseLanguage("en"); }
};

TEST_F(TextTest, ATagFindsItsLanguagesCatalogWhateverItsForm) {
  struct Case {
    const char* tag;
    bool known;
    const char* code;
  };
  const Case cases[] = {
      {"ru", true, "ru"}, {"ru-RU", true, "ru"},    {"ru_UA.UTF-8", true, "ru"}, {"RU", true, "ru"},
      {"en", true, "en"}, {"en-GB", true, "en"},    {"ja", false, "en"},         {"", false, "en"},
      {"r", false, "en"}, {"ru@latin", true, "ru"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(demon::UseLanguage(c.tag), c.known) << c.tag;
    EXPECT_EQ(demon::LanguageCode(), c.code) << c.tag;
  }
}

TEST_F(TextTest, AMessageWithoutATranslationStaysEnglish) {
  demon::UseLanguage("ru");
  EXPECT_STREQ(demon::Tr("not a message of demon's"), "not a message of demon's");
  EXPECT_STREQ(demon::TrN("one thing", "{n} things", 5), "{n} things");
  EXPECT_STREQ(demon::Tr("read error"), "ошибка чтения");
}

// The Russian rule: 1, 21, 101 one form; 2-4, 22-24 another; 0, 5-20, 25-30 the third.
TEST_F(TextTest, PluralFormsFollowTheLanguagesRule) {
  const char* const singular = "left chamber:  {atoms} atom, temperature {temperature}\n";
  const char* const plural = "left chamber:  {atoms} atoms, temperature {temperature}\n";
  struct Case {
    unsigned long n;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {1, "atom,", "атом,"},     {2, "atoms,", "атома,"},    {4, "atoms,", "атома,"},
      {5, "atoms,", "атомов,"},  {11, "atoms,", "атомов,"},  {12, "atoms,", "атомов,"},
      {21, "atoms,", "атом,"},   {22, "atoms,", "атома,"},   {0, "atoms,", "атомов,"},
      {363, "atoms,", "атома,"}, {637, "atoms,", "атомов,"}, {111, "atoms,", "атомов,"},
  };
  for (const Case& c : cases) {
    demon::UseLanguage("en");
    EXPECT_NE(std::string(demon::TrN(singular, plural, c.n)).find(c.english), std::string::npos)
        << c.n;
    demon::UseLanguage("ru");
    EXPECT_NE(std::string(demon::TrN(singular, plural, c.n)).find(c.russian), std::string::npos)
        << c.n << ": " << demon::TrN(singular, plural, c.n);
  }
}

TEST_F(TextTest, FieldsAreFilledInByNameInAnyOrder) {
  EXPECT_EQ(demon::Format("{b} then {a}", {{"a", "1"}, {"b", "2"}}), "2 then 1");
  EXPECT_EQ(demon::Format("{a}{a}", {{"a", "x"}}), "xx");
  EXPECT_EQ(demon::Format("{{a}} {unknown} {", {{"a", "x"}}), "{a}} {unknown} {");
  EXPECT_EQ(demon::Format("no fields", {}), "no fields");
}

TEST_F(TextTest, NumbersTakeTheLanguagesDecimalSeparator) {
  EXPECT_EQ(demon::LocalNumber("2586.41886711121"), "2586.41886711121");
  demon::UseLanguage("ru");
  EXPECT_EQ(demon::LocalNumber("2586.41886711121"), "2586,41886711121");
  EXPECT_EQ(demon::LocalNumber("-363"), "-363");
}

}  // namespace
