// A text in both of demon's languages, chosen by the user's locale.
#pragma once

#include <string>

#include "host/language/user_language.h"

namespace demon {

// The English text, or the Russian one where the user's locale is Russian.
inline std::string Localized(const char* english, const char* russian) {
  return UserLanguage() == Language::Russian ? russian : english;
}

}  // namespace demon
