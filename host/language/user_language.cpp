#include "host/language/user_language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace demon {

Language UserLanguage() {
  // The order in which the C library itself chooses the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return std::strncmp(value, "ru", 2) == 0 ? Language::Russian : Language::English;
  }
  return Language::English;
}

}  // namespace demon
