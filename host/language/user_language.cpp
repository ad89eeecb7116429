#include "host/language/user_language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace demon {

Language UserLanguage() {
  // The order in which the C library itself chooses the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return std::strncmp(value, "ru", 2) == 0 ? Language::Russian : Language::English;
  }
#if defined(_WIN32)
  // Windows keeps the user's language in its settings, not in the
  // environment: a Russian Windows gets the Russian window.
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian
                                                                   : Language::English;
#else
  return Language::English;
#endif
}

}  // namespace demon
