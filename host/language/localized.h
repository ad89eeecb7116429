// The older two-language form of a text, kept while calls move to Tr: the
// English is looked up in the catalogs like any message, and the Russian
// given here serves only until the catalog has the text.
#pragma once

#include <string>

#include "host/language/text.h"

namespace demon {

inline std::string Localized(const char* english, const char* russian) {
  const char* text = Tr(english);
  if (text == english && LanguageCode() == "ru") return russian;
  return text;
}

}  // namespace demon
