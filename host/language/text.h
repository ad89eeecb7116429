// demon's texts in the user's language. Every message is written in English
// at its call (Tr, TrC, TrN), which is its msgid in po/demon.pot; the build
// compiles po/LANG.po into the table these look it up in. Texts without a
// translation stay English.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace demon {

// Chooses the language of every later text: a BCP 47 tag ("ru", "de-AT",
// "pt_BR.UTF-8" works too). A tag without a catalog means English. Returns
// false for a tag with neither a catalog nor "en" as its language.
bool UseLanguage(std::string_view tag);

// The chosen language's code ("en" for English); the user's language (from
// the locale, or on Windows the user's UI language) until UseLanguage.
std::string_view LanguageCode();

// The codes of every language demon speaks, English first.
std::string LanguageList();

// The message in the chosen language. The result lives as long as the program.
const char* Tr(const char* english);
// The same, for an English text that means different things in different
// places: context tells them apart (po's msgctxt).
const char* TrC(const char* context, const char* english);
// The form for count n, by the language's plural rule.
const char* TrN(const char* singular, const char* plural, unsigned long n);

// Marks a text for the catalog where it is looked up later with Tr.
constexpr const char* N_(const char* english) { return english; }

// One named value for Format.
struct Field {
  std::string_view name;
  std::string value;
};

// The pattern with each "{name}" replaced by its field's value; "{{" is "{".
// Translations may put the fields in any order.
std::string Format(std::string_view pattern, std::initializer_list<Field> fields);

// A number written with the chosen language's decimal separator.
std::string LocalNumber(std::string text);

}  // namespace demon
