#include <windows.h>

#include "host/language/user_language.h"

namespace demon {

std::string UserLanguageTag() {
  // The language of the system's own menus and messages, which is what a
  // Windows user chooses; the locale's variables are rarely set there.
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return "";
  // A locale name is ASCII ("ru-RU").
  std::string tag;
  for (const wchar_t* c = name; *c != L'\0'; ++c) tag.push_back(static_cast<char>(*c));
  return tag;
}

}  // namespace demon
