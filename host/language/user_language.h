// The language the user asked the system for, as a BCP 47 tag or a POSIX
// locale name ("ru_RU.UTF-8"); "" when nothing says. demon speaks it where
// it has a catalog for it (host/language/text.h). The library's own report
// is not affected.
#pragma once

#include <string>

namespace demon {

// Linux and other POSIX systems: LC_ALL, else LC_MESSAGES, else LANG (the
// first that is set and not empty decides, as for the C library's
// messages); "C" and "POSIX" are English. Windows: the user's UI language
// (GetUserDefaultUILanguage), which is what the system itself speaks.
std::string UserLanguageTag();

}  // namespace demon
