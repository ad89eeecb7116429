#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "host/language/user_language.h"

namespace demon {

std::string UserLanguageTag() {
  // The order in which the C library itself chooses the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale = value;
    if (locale == "C" || locale.starts_with("C.") || locale == "POSIX") return "en";
    return std::string(locale);
  }
  return "";
}

}  // namespace demon
